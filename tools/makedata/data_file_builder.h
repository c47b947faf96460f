#pragma once
// Builds the course's encrypted data file from its text form (schema.sql and content/<Table>.tsv).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kld::tools {

// Creates the data file at `path`. It is built beside it under a temporary name and renamed into
// place, so a failed build leaves nothing half-made; an existing file is kept unless `replace`.
bool buildDataFile(const QString &dataDir, const QString &path, const QString &password,
                   bool replace, QString *error);

// One row per line, tab-separated; \N is Null. Exposed for tests.
struct TsvTable {
    QStringList columns;
    QList<QVariantList> rows;
};
TsvTable parseTsv(const QString &text);

} // namespace kld::tools
