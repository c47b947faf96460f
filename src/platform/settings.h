#pragma once
// Installation settings: the values an installation fixes once and every program shares.
//
// They live in the settings file of the course folder (see paths.h), written by the installer and
// readable only by its owner. The file is read once per process; tests may override the password
// and the developer computers with environment variables, which apply on every call.
//
// The file holds one "Name=value" line per setting ('#' starts a comment):
//   DataPassword=<the data file's password>
//   DeveloperComputerNames=<names, comma-separated>
//   DataKey=<salt in hex>:<key in hex>   the data file's raw key, derived once from the password and
//                                        the salt of the file it belongs to (see shared/data)
// A file that has any other line, or no password, is damaged: the programs say so and the tools
// leave it alone.
#include "secret.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kld::platform {

inline constexpr const char *kDataPasswordVariable = "KLD_DATA_PASSWORD";
inline constexpr const char *kDeveloperComputersVariable = "KLD_DEVELOPER_COMPUTERS";

// What reading the settings file found.
enum class SettingsFileState {
    Ok,
    Missing,      // there is no settings file
    Unreadable,   // it cannot be opened or read, is no regular file, or cannot be made private
    Damaged,      // it is not a settings file this version writes, or it holds no password
};

struct InstallSettings {
    Secret dataPassword;                  // the data file's password (10 characters), UTF-8
    QStringList developerComputerNames;   // computers on which the players keep their logs
    QByteArray dataKeySalt;               // the salt of the data file the key was derived for
    Secret dataKey;                       // the raw key of that file; empty until derived

    SettingsFileState fileState = SettingsFileState::Missing;
    QString fileProblem;                  // a sentence naming the file and what is wrong with it
    bool passwordFromEnvironment = false; // dataPassword is the test override, not the file's

    // Whether the data file can be opened with these settings.
    bool hasPassword() const { return passwordFromEnvironment || fileState == SettingsFileState::Ok; }
};

// The settings file as read once by this process (again when the course folder changes), with the
// environment overrides applied. The file is opened only when it is a regular file; one that others
// may read is made private first, and refused when it cannot be. The password and the key are kept
// in protected memory (secret.h), and the file's bytes are read into it.
InstallSettings installSettings();

// Reads the settings file again, for when another program may have rewritten it.
InstallSettings reloadInstallSettings();

// Writes the settings file with owner-only permissions, replacing it atomically; this process reads
// the written values from then on. A course folder it creates is private to the owner.
bool writeInstallSettings(const InstallSettings &settings, QString *error = nullptr);

// A random password of the given length for a new data file (letters and digits).
QString generatePassword(int length = 10);

// The name of this computer, as developer logging compares it.
QString computerName();
bool isDeveloperComputer();

} // namespace kld::platform
