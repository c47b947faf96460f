// A stand-in for the programs the word-drop game starts, installed into a test's SRC/ under their
// names (KLDWDF.lge, KLDNBRE.lge, KLDNBRS.lge, KLDP.lge, KLD.lge). Each start appends one line to
// $KLD_TEST_LAUNCH_LOG: the program's name, the window style it was started with and its arguments,
// as JSON. Then, by $KLD_TEST_PLAYER_<NAME> (NAME the program's name without ".lge"):
//
//   (unset)                      runs the real program $KLD_TEST_REAL_PROGRAMS/<name>.lge when
//                                there is one (same arguments and environment), else ends
//   wait=<ms>                    the same, <ms> later
//   caption=<caption>,after=<ms>,for=<ms>
//                                publishes the caption <after> ms after its start for <for> ms, ends
//   fail                         ends at once with exit code 1
#include "platform/captions.h"
#include "platform/process.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

void record(const QString &name, const QStringList &arguments)
{
    const QString path = qEnvironmentVariable("KLD_TEST_LAUNCH_LOG");
    if (path.isEmpty())
        return;
    const QJsonObject entry{
        {QStringLiteral("program"), name},
        {QStringLiteral("style"), qEnvironmentVariable(kld::platform::kWindowStyleVariable)},
        {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)},
    };
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

int runReal(const QString &name, char **argv)
{
    const QString real = qEnvironmentVariable("KLD_TEST_REAL_PROGRAMS") + QLatin1Char('/') + name + QStringLiteral(".lge");
    if (qEnvironmentVariableIsEmpty("KLD_TEST_REAL_PROGRAMS") || !QFileInfo::exists(real))
        return 0;
    const QByteArray path = QFile::encodeName(real);
    argv[0] = const_cast<char *>(path.constData());
    ::execv(path.constData(), argv);
    return 127;
}

} // namespace

int main(int argc, char **argv)
{
    QString name = QFileInfo(QFile::decodeName(argv[0])).fileName();
    if (name.endsWith(QLatin1String(".lge")))
        name.chop(4);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    record(name, arguments);

    const QString behaviour = qEnvironmentVariable(("KLD_TEST_PLAYER_" + name.toUpper()).toLatin1().constData());
    if (behaviour == QLatin1String("fail"))
        return 1;
    if (behaviour.startsWith(QLatin1String("wait="))) {
        QThread::msleep(behaviour.mid(5).toULong());
        return runReal(name, argv);
    }
    if (behaviour.startsWith(QLatin1String("caption="))) {
        QString caption;
        unsigned long after = 0, duration = 0;
        for (const QString &part : behaviour.split(QLatin1Char(','))) {
            if (part.startsWith(QLatin1String("caption=")))
                caption = part.mid(8);
            else if (part.startsWith(QLatin1String("after=")))
                after = part.mid(6).toULong();
            else if (part.startsWith(QLatin1String("for=")))
                duration = part.mid(4).toULong();
        }
        QThread::msleep(after);
        const kld::platform::ScopedCaption published(caption);
        QThread::msleep(duration);
        return 0;
    }
    return runReal(name, argv);
}
