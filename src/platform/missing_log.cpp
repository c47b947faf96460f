#include "missing_log.h"

#include "files.h"
#include "settings.h"

#include <QFile>
#include <QStandardPaths>

namespace kld::platform {

bool noteMissingRecording(const QString &logFileName, const QString &name)
{
    if (!isDeveloperComputer() || !isPlainFileName(logFileName) || name.isEmpty())
        return false;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return false;
    QFile log(desktop + QLatin1Char('/') + logFileName);
    if (log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return false;
        }
        log.close();
    }
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return false;
    return log.write((name + QLatin1Char('\n')).toUtf8()) > 0;
}

} // namespace kld::platform
