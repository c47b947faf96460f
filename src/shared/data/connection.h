#pragma once
// One open connection to the course's data file.
//
// The file is encrypted; its key is derived from the installation password and the salt stored at the
// start of the file. The derivation is slow on purpose, so it is done once per process and the raw key
// is reused for every later connection.
#include <QString>

#include <memory>

struct sqlite3;

namespace kld::data {

// Collation for name columns: Unicode case-insensitive after NFC normalisation.
inline constexpr const char *kNameCollation = "UNICODE_NOCASE";

class Connection {
public:
    // Opens an existing data file; throws platform::RuntimeError when the file is missing, damaged or
    // refuses the password.
    static std::shared_ptr<Connection> open(const QString &path, const QString &password);
    // Creates a new, empty data file (fails when the path exists).
    static std::shared_ptr<Connection> create(const QString &path, const QString &password);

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
