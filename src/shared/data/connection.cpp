#include "connection.h"

#include "platform/runtime_error.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <openssl/crypto.h>
#include <sodium.h>
#define SQLITE_HAS_CODEC 1   // declares sqlite3_key
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kld::data {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

constexpr int kSaltBytes = 16;   // SQLCipher keeps its salt in the first 16 bytes of the file
constexpr int kKeyBytes = 32;
constexpr int kBusyTimeoutMs = 5000;
constexpr qint64 kPageBytes = 4096;   // SQLCipher's page, the file's unit
const QByteArray kPlainHeader("SQLite format 3\0", 16);

static_assert(crypto_pwhash_SALTBYTES == kSaltBytes);

// The derived key of the last (password, salt) pair; one file per process in practice.
struct KeyCache {
    QMutex mutex;
    platform::Secret passwordDigest;
    QByteArray salt;
    platform::Secret key;
};

KeyCache &keyCache()
{
    static KeyCache cache;
    return cache;
}

platform::Secret digestOf(const platform::Secret &password)
{
    platform::SecretBuffer digest(crypto_generichash_BYTES);
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char *>(password.data()), size_t(password.size()),
                       nullptr, 0);
    return digest.take(digest.size());
}

} // namespace

platform::Secret deriveKey(const platform::Secret &password, const QByteArray &salt)
{
    KeyCache &cache = keyCache();
    QMutexLocker lock(&cache.mutex);
    if (sodium_init() < 0)
        throw RuntimeError(err::DataFileUnavailable, QStringLiteral("The encryption library failed."));
    const platform::Secret digest = digestOf(password);
    if (cache.salt == salt && cache.passwordDigest == digest)
        return cache.key;

    platform::SecretBuffer key(kKeyBytes);
    if (crypto_pwhash(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()), password.data(),
                      size_t(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw RuntimeError(err::DataFileUnavailable, QStringLiteral("Out of memory deriving the key."));
    cache.passwordDigest = digest;
    cache.salt = salt;
    cache.key = key.take(key.size());
    return cache.key;
}

namespace {

int collateNames(void *, int lenA, const void *a, int lenB, const void *b)
{
    return compareNames(QString::fromUtf8(static_cast<const char *>(a), lenA),
                        QString::fromUtf8(static_cast<const char *>(b), lenB));
}

QString sqliteMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Keys the connection with the raw key (and, for a new file, the salt it is to store). The key's
// text is made in protected memory.
void applyKey(sqlite3 *db, const platform::Secret &key, const QByteArray &saltForNewFile)
{
    const platform::Secret keyDigits = key.toHex();
    const QByteArray saltDigits = saltForNewFile.toHex();
    platform::SecretBuffer text(keyDigits.size() + saltDigits.size() + 3);
    char *at = text.data();
    *at++ = 'x';
    *at++ = '\'';
    std::memcpy(at, keyDigits.data(), size_t(keyDigits.size()));
    at += keyDigits.size();
    if (!saltDigits.isEmpty())
        std::memcpy(at, saltDigits.constData(), size_t(saltDigits.size()));
    at += saltDigits.size();
    *at = '\'';
    if (sqlite3_key(db, text.data(), int(text.size())) != SQLITE_OK)
        throw RuntimeError(err::NotValidPassword);
}

void configure(sqlite3 *db)
{
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_create_collation_v2(db, kNameCollation, SQLITE_UTF8, nullptr, collateNames, nullptr);
}

int countRow(void *count, int, char **values, char **)
{
    *static_cast<int *>(count) = values[0] ? std::atoi(values[0]) : 0;
    return 0;
}

// A file that cannot be read with the key. A data file of the course is encrypted in whole pages:
// it never begins as a plain SQLite file does and its size is a whole number of pages. A file that
// breaks either rule is no data file of the course, whatever the key; otherwise the key does not fit
// (the stored-key refresh relies on telling that apart).
RuntimeError unreadableWithKey(const QString &path)
{
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(kPlainHeader.size());
    if (head == kPlainHeader || file.size() % kPageBytes != 0)
        return RuntimeError(err::DataFileUnavailable,
                            QStringLiteral("The file '%1' is not a data file of this course.").arg(path));
    return RuntimeError(err::NotValidPassword);
}

// Reads the schema once: this is where a wrong key or a damaged file shows. An empty file would open
// as an empty database; it is no data file.
void verifyReadable(sqlite3 *db, const QString &path)
{
    int tables = 0;
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", countRow, &tables, nullptr);
    if (rc == SQLITE_NOTADB)
        throw unreadableWithKey(path);
    if (rc != SQLITE_OK)
        throw RuntimeError(err::DataFileUnavailable, sqliteMessage(db));
    if (tables == 0)
        throw RuntimeError(err::DataFileUnavailable,
                           QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

[[noreturn]] void throwMissing(const QString &path)
{
    throw RuntimeError(err::DataFileUnavailable, QStringLiteral("Could not find file '%1'.").arg(path));
}

// Before SQLCipher first starts the cipher library: the library's own error texts are never shown
// or logged here, so they are not loaded (some hundred kilobytes and a good part of its start).
// Everything else of its start is left as it is, its configuration included.
void prepareCipherLibrary()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr); });
}

sqlite3 *openHandle(const QString &path, int flags)
{
    prepareCipherLibrary();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteMessage(db);
        sqlite3_close(db);
        if (!QFileInfo::exists(path))
            throwMissing(path);
        throw RuntimeError(err::DataFileUnavailable,
                           QStringLiteral("The file '%1' cannot be opened: %2").arg(path, message));
    }
    return db;
}

} // namespace

QByteArray readSalt(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throwMissing(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(err::DataFileUnavailable,
                           QStringLiteral("The file '%1' cannot be read.").arg(path));
    const QByteArray salt = file.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        throw RuntimeError(err::DataFileUnavailable,
                           QStringLiteral("Unrecognized database format '%1'.").arg(path));
    return salt;
}

QString quoteIdentifier(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

int compareNames(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C)
        .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

std::shared_ptr<Connection> Connection::open(const QString &path, const platform::Secret &password)
{
    return openWithKey(path, deriveKey(password, readSalt(path)));
}

std::shared_ptr<Connection> Connection::openWithKey(const QString &path, const platform::Secret &key)
{
    if (key.size() != kKeyBytes)
        throw RuntimeError(err::NotValidPassword);
    sqlite3 *db = openHandle(path, SQLITE_OPEN_READWRITE);
    std::shared_ptr<Connection> connection(new Connection(db, path));
    applyKey(db, key, {});
    configure(db);
    verifyReadable(db, path);
    return connection;
}

std::shared_ptr<Connection> Connection::create(const QString &path, const QString &password,
                                               DataFileKey *keyOut)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw RuntimeError(err::PathFileAccess, QStringLiteral("'%1' already exists.").arg(path));
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (sodium_init() < 0)
        throw RuntimeError(err::DataFileUnavailable, QStringLiteral("The encryption library failed."));
    randombytes_buf(salt.data(), salt.size());
    const platform::Secret key = deriveKey(platform::Secret::fromText(password), salt);
    sqlite3 *db = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::shared_ptr<Connection> connection(new Connection(db, path));
    applyKey(db, key, salt);
    configure(db);
    connection->execute(QStringLiteral("PRAGMA journal_mode = DELETE;"));
    if (keyOut)
        *keyOut = {salt, key};
    return connection;
}

Connection::~Connection()
{
    sqlite3_close_v2(m_db);
}

void Connection::execute(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw RuntimeError(err::QueryFailed, text);
    }
}

} // namespace kld::data
