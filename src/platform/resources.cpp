#include "resources.h"

#include "runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

namespace {

// The folder of the bundle's qrc that holds the resources (tools/content/kld_content.cpp writes the
// qrc; its items lie under "/res").
const QString kResourceFolder = QStringLiteral("res");

// Qt's binary resource format, as "rcc --binary" writes it: a header, the data of every file (each a
// 32-bit size and its bytes), the names (16-bit length, 32-bit hash, UTF-16 characters) and the tree
// (one record per folder or file), all numbers big-endian.
constexpr qint64 kHeaderBytes = 20;
constexpr int kNodeBytesV1 = 14;
constexpr int kNodeBytesV2 = 22;   // with the last-modified time
constexpr quint16 kCompressedZlib = 0x01;
constexpr quint16 kDirectory = 0x02;
constexpr quint16 kCompressedZstd = 0x04;

struct Entry {
    qint64 dataOffset;   // of the size that precedes the bytes
    quint16 flags;
};

// The bundle is read, not mapped: only its tree and names stay in memory, and a resource's bytes are
// read from the file when it is asked for. A mapped bundle would count, page by page (and on some
// kernels 2 MiB at a time), in the memory of every program that reads a few resources of it.
struct BundleState {
    QMutex mutex;
    bool chosen = false;          // a bundle was opened or looked for
    QString path;                 // the bundle in use; empty for none
    int fd = -1;
    QHash<QString, Entry> entries; // by resource key
};

BundleState &bundleState()
{
    static BundleState state;
    return state;
}

bool isPlainKeyByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

bool readAt(int fd, qint64 offset, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

template <typename T>
T bigEndianAt(const QByteArray &bytes, qint64 offset)
{
    return qFromBigEndian<T>(bytes.constData() + offset);
}

// The files of the resource folder: the tree and the names are read in one piece (they follow the
// data in the file), then the folder's records are walked.
bool readIndex(int fd, qint64 fileSize, QHash<QString, Entry> &entries)
{
    QByteArray header(kHeaderBytes, Qt::Uninitialized);
    if (!readAt(fd, 0, header.data(), kHeaderBytes) || !header.startsWith("qres"))
        return false;
    const quint32 version = bigEndianAt<quint32>(header, 4);
    const qint64 tree = bigEndianAt<quint32>(header, 8);
    const qint64 data = bigEndianAt<quint32>(header, 12);
    const qint64 names = bigEndianAt<quint32>(header, 16);
    if (version < 1 || version > 3 || tree >= fileSize || names >= fileSize)
        return false;
    const int nodeBytes = version >= 2 ? kNodeBytesV2 : kNodeBytesV1;
    const qint64 from = std::min(tree, names);
    QByteArray index(fileSize - from, Qt::Uninitialized);
    if (!readAt(fd, from, index.data(), index.size()))
        return false;

    const auto fits = [&index](qint64 at, qint64 bytes) { return at >= 0 && at + bytes <= index.size(); };
    const auto nameAt = [&](quint32 offset) {
        const qint64 at = names - from + offset;
        if (!fits(at, 6))
            return QString();
        const quint16 length = bigEndianAt<quint16>(index, at);
        if (!fits(at + 6, 2 * qint64(length)))
            return QString();
        QString name(length, Qt::Uninitialized);
        for (quint16 i = 0; i < length; ++i)
            name[i] = QChar(bigEndianAt<quint16>(index, at + 6 + 2 * i));
        return name;
    };
    struct Node {
        QString name;
        quint16 flags;
        quint32 first;   // folder: count of children; file: country and language
        quint32 second;  // folder: first child; file: data offset
    };
    const auto nodeAt = [&](quint32 number, Node &node) {
        const qint64 at = tree - from + qint64(number) * nodeBytes;
        if (!fits(at, kNodeBytesV1))
            return false;
        node = {nameAt(bigEndianAt<quint32>(index, at)), bigEndianAt<quint16>(index, at + 4),
                bigEndianAt<quint32>(index, at + 6), bigEndianAt<quint32>(index, at + 10)};
        return true;
    };

    Node root, folder;
    if (!nodeAt(0, root) || !(root.flags & kDirectory))
        return false;
    bool found = false;
    for (quint32 i = 0; i < root.first && !found; ++i)
        found = nodeAt(root.second + i, folder) && (folder.flags & kDirectory) && folder.name == kResourceFolder;
    if (!found)
        return true;   // a bundle without resources
    for (quint32 i = 0; i < folder.first; ++i) {
        Node file;
        if (!nodeAt(folder.second + i, file))
            return false;
        if (!(file.flags & kDirectory))
            entries.insert(file.name, {data + file.second, file.flags});
    }
    return true;
}

// Closes the bundle in use; the caller holds the mutex.
void dropBundleLocked(BundleState &state)
{
    if (state.fd >= 0)
        ::close(state.fd);
    state.fd = -1;
    state.entries.clear();
    state.path.clear();
}

bool openBundleLocked(BundleState &state, const QString &path)
{
    dropBundleLocked(state);
    state.chosen = true;
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const int fd = ::open(QFile::encodeName(absolute).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QHash<QString, Entry> entries;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !readIndex(fd, st.st_size, entries)) {
        ::close(fd);
        return false;
    }
    state.fd = fd;
    state.entries = std::move(entries);
    state.path = absolute;
    return true;
}

// Opens the default bundle the first time any resource is asked for.
BundleState &openedBundle()
{
    BundleState &state = bundleState();
    QMutexLocker lock(&state.mutex);
    if (!state.chosen)
        openBundleLocked(state, defaultResourceBundlePath());
    return state;
}

QByteArray readEntry(int fd, const Entry &entry)
{
    char sizeBytes[4];
    if (!readAt(fd, entry.dataOffset, sizeBytes, 4))
        return {};
    QByteArray bytes(qFromBigEndian<quint32>(sizeBytes), Qt::Uninitialized);
    if (!readAt(fd, entry.dataOffset + 4, bytes.data(), bytes.size()))
        return {};
    if (entry.flags & kCompressedZlib)
        return qUncompress(bytes);   // rcc stores zlib data as qCompress() does
    return bytes;
}

} // namespace

QString canonicalResourceName(const QString &name)
{
    // Upper-casing can yield decomposed sequences for a few characters; normalise on both sides.
    return name.normalized(QString::NormalizationForm_C)
        .toUpper()
        .normalized(QString::NormalizationForm_C);
}

QString resourceKey(const QString &name)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = canonicalResourceName(name).toUtf8();
    QString key;
    key.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainKeyByte(c)) {
            key += QLatin1Char(char(c));
        } else {
            key += QLatin1Char('%');
            key += QLatin1Char(hex[c >> 4]);
            key += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return key;
}

QString decodeResourceKey(const QString &key)
{
    QByteArray utf8;
    utf8.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('%') && i + 2 < key.size() && hexValue(key.at(i + 1)) >= 0
            && hexValue(key.at(i + 2)) >= 0) {
            utf8 += char(hexValue(key.at(i + 1)) * 16 + hexValue(key.at(i + 2)));
            i += 2;
        } else {
            utf8 += QString(c).toUtf8();
        }
    }
    return QString::fromUtf8(utf8);
}

QStringList resourceBundleCandidates(const QString &programPath)
{
    if (programPath.isEmpty())
        return {};
    const QFileInfo program(programPath);
    QStringList candidates = {programPath + QStringLiteral(".rcc")};
    const QString withoutSuffix = program.absolutePath() + QLatin1Char('/')
                                  + program.completeBaseName() + QStringLiteral(".rcc");
    if (!program.suffix().isEmpty() && !candidates.contains(withoutSuffix))
        candidates << withoutSuffix;
    return candidates;
}

QString defaultResourceBundlePath()
{
    const QString fromEnv = qEnvironmentVariable(kResourceBundleVariable);
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The running program's own file (Linux); QCoreApplication need not exist yet.
    const QStringList candidates =
        resourceBundleCandidates(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return candidates.value(0);
}

bool useResourceBundle(const QString &path)
{
    BundleState &state = bundleState();
    QMutexLocker lock(&state.mutex);
    return openBundleLocked(state, path);
}

QString resourceBundlePath()
{
    BundleState &state = openedBundle();
    QMutexLocker lock(&state.mutex);
    return state.path;
}

static QString missingBundleSentence()
{
    return QStringLiteral("The program's resource file '%1' is missing or damaged.").arg(defaultResourceBundlePath());
}

QString resourceBundleProblem()
{
    return resourceBundlePath().isEmpty() ? missingBundleSentence() : QString();
}

bool hasResource(const QString &name)
{
    BundleState &state = openedBundle();
    QMutexLocker lock(&state.mutex);
    return !name.isEmpty() && state.entries.contains(resourceKey(name));
}

QByteArray loadResource(const QString &name)
{
    BundleState &state = openedBundle();
    QMutexLocker lock(&state.mutex);
    const auto entry = name.isEmpty() ? state.entries.cend() : state.entries.constFind(resourceKey(name));
    if (entry != state.entries.cend() && !(entry->flags & kCompressedZstd)) {
        QByteArray bytes = readEntry(state.fd, *entry);
        if (!bytes.isNull())
            return bytes;
    }
    if (state.path.isEmpty())
        throw RuntimeError(err::ResourceNotFound, missingBundleSentence());
    throw RuntimeError(err::ResourceNotFound,
                       QStringLiteral("Resource with identifier '%1' not found").arg(name));
}

QStringList resourceNames()
{
    BundleState &state = openedBundle();
    QMutexLocker lock(&state.mutex);
    QStringList names;
    names.reserve(state.entries.size());
    for (auto it = state.entries.cbegin(); it != state.entries.cend(); ++it)
        names << decodeResourceKey(it.key());
    std::sort(names.begin(), names.end());
    return names;
}

QStringList missingResources(const QStringList &asked)
{
    QStringList missing;
    for (const QString &name : asked) {
        if (!hasResource(name))
            missing << name;
    }
    return missing;
}

QStringList resourceNameList(std::initializer_list<const char *> names)
{
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

} // namespace kld::platform
