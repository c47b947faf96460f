/*
 * Hashes passwords with libsodium and checks typed texts against the hashes in Users. Setting and
 * checking both pass the text through canonical, so a change to that function would stop existing
 * hashes from matching. The functions that check let database errors through, while
 * setUserPassword turns them into false.
 */
#include "passwords.h"

#include "data_access.h"
#include "platform/runtime_error.h"

#include <sodium.h>

#include <optional>

namespace kld::data {

namespace {

// NFC makes an accented letter typed as one character equal to the same letter typed as base plus
// accent, so " Élan " and "élan" give the same bytes.
QByteArray canonical(const QString &password)
{
    return password.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded().toUtf8();
}

// The stored hash of the user's password: empty when there is none; nothing when there is no such
// user. A data file that cannot be read throws its error.
std::optional<QString> storedHash(qint64 userId)
{
    Recordset rs;
    GetRS(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), rs, {userId});
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return rs.value(QStringLiteral("Password")).toString();
}

} // namespace

QString hashPassword(const QString &password)
{
    if (sodium_init() < 0)
        return {};
    QByteArray text = canonical(password);
    // The resulting text carries its own random salt and cost limits. Hashing one password twice
    // gives two different texts, so they cannot be compared directly, only through verifyPassword.
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, text.constData(), text.size(),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Cleared before the result is examined, so it happens on failure too.
    sodium_memzero(text.data(), text.size());
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}

bool verifyPassword(const QString &storedHash, const QString &typed)
{
    if (storedHash.isEmpty() || sodium_init() < 0)
        return false;
    QByteArray text = canonical(typed);
    const QByteArray hash = storedHash.toLatin1();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), text.constData(), text.size()) == 0;
    sodium_memzero(text.data(), text.size());
    return ok;
}

bool setUserPassword(qint64 userId, const QString &password)
{
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return false;
    try {
        Recordset rs;
        GetRS(QStringLiteral("SELECT UserID, Password FROM Users WHERE UserID = ?"), rs, {userId});
        if (rs.RecordCount() == 0)
            return false;
        rs["Password"] = hash;
        rs.Update();
        return true;
    } catch (const platform::RuntimeError &) {
        return false;
    }
}

bool checkUserPassword(qint64 userId, const QString &typed)
{
    const auto hash = storedHash(userId);
    // A missing user stops at the first test; a user without a password has an empty hash, which
    // verifyPassword refuses for every text, even an empty one.
    return hash && verifyPassword(*hash, typed);
}

bool userHasPassword(qint64 userId)
{
    const auto hash = storedHash(userId);
    return hash && !hash->isEmpty();
}

} // namespace kld::data
