#pragma once
// One open connection to the course's data file.
//
// The file is encrypted with a raw key derived from the installation password and the salt stored at
// the start of the file. The derivation is slow on purpose, so an installation derives it once and
// keeps it in its private settings (data_access.h); connections are keyed with the raw key.
#include "platform/secret.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;

namespace kld::data {

// Collation for name columns: Unicode case-insensitive after NFC normalisation.
inline constexpr const char *kNameCollation = "UNICODE_NOCASE";

// The raw key of one data file and the salt (the file's first 16 bytes) it was derived with.
struct DataFileKey {
    QByteArray salt;
    platform::Secret key;
};

// The salt of an existing data file; throws platform::RuntimeError when the file is missing,
// unreadable or too short to be a data file.
QByteArray readSalt(const QString &path);

// Derives a file's raw key from the password (Argon2id: about 0.2 s and 64 MiB). The last
// derivation of the process is remembered, so asking again for the same pair costs nothing. The key,
// like the password, stays in protected memory.
platform::Secret deriveKey(const platform::Secret &password, const QByteArray &salt);

class Connection {
public:
    // Opens an existing data file with its raw key, or with the password (deriving the key). Throws
    // platform::RuntimeError when the file is missing or damaged, or the key does not fit it.
    static std::shared_ptr<Connection> openWithKey(const QString &path, const platform::Secret &key);
    static std::shared_ptr<Connection> open(const QString &path, const platform::Secret &password);
    // Creates a new, empty data file (fails when the path exists); keyOut receives its raw key.
    static std::shared_ptr<Connection> create(const QString &path, const QString &password,
                                              DataFileKey *keyOut = nullptr);

    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Runs statements that return no rows (schema, pragmas); throws on failure.
    void execute(const QString &sql);

private:
    Connection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

    sqlite3 *m_db;
    QString m_path;
};

// A table or column name as SQL text: in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString &identifier);

// Compares two texts as the name columns do (exposed for tests and for in-memory lookups).
int compareNames(const QString &a, const QString &b);

} // namespace kld::data
