#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace kld::platform {

QString courseFolder()
{
    const QString fromEnv = qEnvironmentVariable(kCourseDirVariable);
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/kld"));
}

bool courseFolderExists()
{
    return QFileInfo(courseFolder()).isDir();
}

QString programFolder()
{
    return courseFolder() + QStringLiteral("/SRC");
}

QString programPath(const QString &fileName)
{
    return programFolder() + QLatin1Char('/') + fileName;
}

QString dataFilePath()
{
    return programPath(QStringLiteral("KLDSDS.lge"));
}

QString tempFolder()
{
    return programPath(QStringLiteral("tmp"));
}

QString tempFilePath()
{
    return tempFolder() + QStringLiteral("/mytmp");
}

QString settingsFilePath()
{
    return courseFolder() + QStringLiteral("/settings.conf");
}

bool ensureTempFolder()
{
    const QString folder = tempFolder();
    QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.isDir() && !QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             | QFileDevice::ExeOwner);
}

} // namespace kld::platform
