#pragma once
// Helpers of the resource, sound and content tests: the sample program's bundle and manifest, a
// small WAV reader, running the sample program.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>

namespace kld::test {

inline const QString kSampleBundle = QStringLiteral(KLD_SAMPLE_BUNDLE);
inline const QString kSampleManifest = QStringLiteral(KLD_SAMPLE_MANIFEST);
inline const QString kSampleProgram = QStringLiteral(KLD_SAMPLE_PROGRAM);
inline const QString kBrokenBundle = QStringLiteral(KLD_BROKEN_BUNDLE);

// The sample's manifest: (name as listed, generated file) per item, in list order.
inline QList<QPair<QString, QString>> sampleManifest()
{
    QList<QPair<QString, QString>> items;
    QFile file(kSampleManifest);
    if (!file.open(QIODevice::ReadOnly))
        return items;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            items.append({QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))});
    }
    return items;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct WaveInfo {
    bool valid = false;
    int format = 0;       // 1: PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray samples;   // the data chunk
};

inline quint32 le32(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v; // x86: little-endian, as WAV
}

inline quint16 le16(const QByteArray &b, qsizetype at)
{
    quint16 v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

inline WaveInfo readWave(const QByteArray &bytes)
{
    WaveInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return info;
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (body + qsizetype(size) > bytes.size())
            return info; // a header size that lies
        if (id == "fmt " && size >= 16) {
            info.format = le16(bytes, body);
            info.channels = le16(bytes, body + 2);
            info.sampleRate = int(le32(bytes, body + 4));
            info.bitsPerSample = le16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.samples = bytes.mid(body, size);
            info.valid = haveFormat;
            return info;
        }
        at = body + size + (size & 1);
    }
    return info;
}

// Where needle starts in haystack, or -1. Recordings begin and end with silence (zero bytes) and the
// disk driver's output is mostly silence, so the search looks for the sounding middle of the needle
// (Boyer-Moore-Horspool) and then compares the whole needle there.
inline qsizetype findBytes(const QByteArray &haystack, const QByteArray &needle)
{
    qsizetype first = 0;
    while (first < needle.size() && needle.at(first) == 0)
        ++first;
    qsizetype last = needle.size();
    while (last > first && needle.at(last - 1) == 0)
        --last;
    if (first == last)
        return haystack.indexOf(needle);
    const std::boyer_moore_horspool_searcher searcher(needle.begin() + first, needle.begin() + last);
    auto from = haystack.begin();
    for (;;) {
        const auto found = std::search(from, haystack.end(), searcher);
        if (found == haystack.end())
            return -1;
        const qsizetype at = qsizetype(found - haystack.begin()) - first;
        if (at >= 0 && haystack.mid(at, needle.size()) == needle)
            return at;
        from = found + 1;
    }
}

struct RunResult {
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Runs the sample program with arguments and extra environment variables ("NAME=value"); the
// program finds its bundle beside itself (KLD_RESOURCE_BUNDLE is removed from its environment).
inline RunResult runSample(const QStringList &arguments, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KLD_RESOURCE_BUNDLE"));
    env.remove(QStringLiteral("KLD_SOUND_TRACE"));
    for (const QString &setting : environment) {
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(kSampleProgram, arguments);
    RunResult result;
    result.finished = process.waitForFinished(30000);
    result.elapsedMs = timer.elapsed();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace kld::test
