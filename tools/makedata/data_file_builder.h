#pragma once
// Builds the course's encrypted data file from its text form (schema.sql and content/<Table>.tsv).
#include "shared/data/connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace kld::tools {

// The steps of putting a new data file in place, in order.
enum class PlacingStep {
    Built,          // the new file is complete beside the old one, under a temporary name
    OldFileLocked,  // no program can write the old file (its unfinished writes are rolled back)
    Prepared,       // beforePlacing has run (the tool has written the settings)
    Placed,         // the new file has taken the old one's name in one rename
};

struct BuildOptions {
    bool replace = false;   // an existing data file is replaced (its progress is lost)
    // Runs once the new file is complete and the old one locked, just before the new file takes its
    // place; false (with an error) discards the new file and keeps the old one.
    std::function<bool(const data::DataFileKey &key, QString *error)> beforePlacing;
    // Told of each step as it is done (tests stop the process there).
    std::function<void(PlacingStep)> afterStep;
};

// Creates the data file at `path`. It is built beside it under a temporary name and renamed into
// place over the old file in one step, so a failed or interrupted build leaves the old file or the
// new one, never none; an existing file is kept unless options.replace. Folders it creates are
// private to the owner.
bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   const BuildOptions &options, QString *error);
bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   bool replace, QString *error);

// What kld-makedata does for the course folder (platform/paths.h): builds its data file, or replaces
// it, with the installation's password. A course without settings gets a new random password; the
// settings (the password and the new file's key) are written once the new file is complete, just
// before it takes its place, so an existing password is never changed. A missing, unreadable or
// damaged settings file of a course leaves everything as it is and says why.
bool makeCourseDataFile(const QString &dataDir, bool replace, QString *error,
                        const std::function<void(PlacingStep)> &afterStep = {});

// One row per line, tab-separated; \N is Null. Exposed for tests.
struct TsvTable {
    QStringList columns;
    QList<QVariantList> rows;
};
TsvTable parseTsv(const QString &text);

} // namespace kld::tools
