#include "settings.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QTextStream>
#include <QtGlobal>

#include <sodium.h>

namespace kld::platform {

namespace {

const QString kPasswordKey = QStringLiteral("DataPassword");
const QString kDevelopersKey = QStringLiteral("DeveloperComputerNames");

QStringList splitNames(const QString &text)
{
    QStringList names;
    for (const QString &name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names << trimmed;
    }
    return names;
}

void readSettingsFile(InstallSettings &settings)
{
    QFile file(settingsFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key == kPasswordKey)
            settings.dataPassword = value;
        else if (key == kDevelopersKey)
            settings.developerComputerNames = splitNames(value);
    }
}

} // namespace

InstallSettings installSettings()
{
    InstallSettings settings;
    readSettingsFile(settings);
    if (qEnvironmentVariableIsSet(kDataPasswordVariable))
        settings.dataPassword = qEnvironmentVariable(kDataPasswordVariable);
    if (qEnvironmentVariableIsSet(kDeveloperComputersVariable))
        settings.developerComputerNames = splitNames(qEnvironmentVariable(kDeveloperComputersVariable));
    return settings;
}

bool writeInstallSettings(const InstallSettings &settings, QString *error)
{
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The temporary file is private before the password goes into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "# Installation settings of the course. Keep this file private.\n";
    out << kPasswordKey << '=' << settings.dataPassword << '\n';
    out << kDevelopersKey << '=' << settings.developerComputerNames.join(QLatin1Char(',')) << '\n';
    out.flush();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString generatePassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const uint32_t size = sizeof(alphabet) - 1;
    if (sodium_init() < 0)
        return {};
    QString password;
    for (int i = 0; i < length; ++i)
        password += QLatin1Char(alphabet[randombytes_uniform(size)]);
    return password;
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

bool isDeveloperComputer()
{
    const QString name = computerName();
    for (const QString &developer : installSettings().developerComputerNames) {
        if (developer.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace kld::platform
