// Stands in for the certificate program in tests: with the argument KLDPlovik it shows (publishes)
// a window captioned "Certificate" for a few seconds, after $KLD_TEST_CERTIFICATE_DELAY_MS when
// that is set (a slow start); it appends its arguments to $KLD_TEST_CERTIFICATE_LOG, one run a
// line, as "[first|second]".
#include "platform/captions.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QFile log(qEnvironmentVariable("KLD_TEST_CERTIFICATE_LOG"));
    if (log.open(QIODevice::Append))
        log.write('[' + arguments.join(QLatin1Char('|')).toUtf8() + "]\n");
    log.close();
    if (arguments != QStringList{QStringLiteral("KLDPlovik")})
        return 0;
    QThread::msleep(qEnvironmentVariableIntValue("KLD_TEST_CERTIFICATE_DELAY_MS"));
    kld::platform::ScopedCaption window(QStringLiteral("Certificate"));
    QThread::sleep(5);
    return 0;
}
