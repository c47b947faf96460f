// Stands in for a program that the conversation program starts (a player, KLDRES, the main
// program), under the file name it is linked as (SRC/KLDE.lge -> "KLDE"). Each run appends a line to
// $KLDC_STUB_LOG: the name, then each argument, separated by "|" (and its process id to the same
// name with ".pids" after it). What it then does is set per name:
//
//   KLDC_STUB_<NAME>_DELAY    milliseconds before its caption shows (default 0)
//   KLDC_STUB_<NAME>_CAPTION  the caption it shows (none by default)
//   KLDC_STUB_<NAME>_HOLD     milliseconds it keeps running after that (default 0; -1: until killed)
//   KLDC_STUB_<NAME>_EXIT     its exit status (default 0)
//   KLDC_STUB_<NAME>_BUNDLE   a resource bundle: a "Txt_" or "Pic_" request is answered from it as
//                             KLDRES answers (the resource written to the temporary file, exit 2
//                             for a name it lacks)
#include "platform/captions.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace {

QByteArray setting(const QByteArray &name, const char *key)
{
    return qgetenv("KLDC_STUB_" + name + '_' + key);
}

} // namespace

int main(int argc, char **argv)
{
    // argv[0], not the resolved executable: the stub runs under many names (links to one file).
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toUpper().toUtf8();
    QByteArray line = name;
    for (int i = 1; i < argc; ++i)
        line += '|' + QByteArray(argv[i]);
    // The test ends the stand-ins it leaves running: the process id is there before the start is
    // logged, so a test that has seen the start and ends at once still finds it.
    QFile pids(qEnvironmentVariable("KLDC_STUB_LOG") + QStringLiteral(".pids"));
    if (pids.open(QIODevice::Append))
        pids.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    pids.close();
    QFile log(qEnvironmentVariable("KLDC_STUB_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line + '\n');
    log.close();

    const QByteArray bundle = setting(name, "BUNDLE");
    const QString request = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!bundle.isEmpty() && (request.startsWith(QLatin1String("Txt_")) || request.startsWith(QLatin1String("Pic_")))) {
        using namespace kld::platform;
        const QString resource = request.mid(4);
        if (!useResourceBundle(QString::fromLocal8Bit(bundle)) || !hasResource(resource))
            return 2;
        return ensureTempFolder() && replaceFile(tempFilePath(QStringLiteral("KLDC")), loadResource(resource)) ? 0 : 1;
    }
    QThread::msleep(setting(name, "DELAY").toULong());
    std::optional<kld::platform::ScopedCaption> caption;
    const QByteArray shown = setting(name, "CAPTION");
    if (!shown.isEmpty())
        caption.emplace(QString::fromUtf8(shown));
    const long hold = setting(name, "HOLD").toLong();
    if (hold < 0) {
        for (;;)
            QThread::sleep(60);
    }
    QThread::msleep(static_cast<unsigned long>(hold));
    return setting(name, "EXIT").toInt();
}
