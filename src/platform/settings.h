#pragma once
// Installation settings: the values an installation fixes once and every program shares.
//
// They live in the settings file of the course folder (see paths.h), written by the installer and
// readable only by its owner. Tests may override each value with an environment variable.
#include <QString>
#include <QStringList>

namespace kld::platform {

inline constexpr const char *kDataPasswordVariable = "KLD_DATA_PASSWORD";
inline constexpr const char *kDeveloperComputersVariable = "KLD_DEVELOPER_COMPUTERS";

struct InstallSettings {
    QString dataPassword;                 // the data file's password (10 characters)
    QStringList developerComputerNames;   // computers on which the players keep their logs
};

// Reads the settings file, then applies the environment overrides. Missing values stay empty.
InstallSettings installSettings();

// Writes the settings file with owner-only permissions, replacing it atomically.
bool writeInstallSettings(const InstallSettings &settings, QString *error = nullptr);

// A random password of the given length for a new data file (letters and digits).
QString generatePassword(int length = 10);

// The name of this computer, as developer logging compares it.
QString computerName();
bool isDeveloperComputer();

} // namespace kld::platform
