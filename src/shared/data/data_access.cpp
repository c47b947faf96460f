/*
 * Finds a key that opens the data file, trying the cheap ways before the slow one, and builds
 * connections and recordsets on that. openDataFile tries the key kept in the settings, then one
 * that another program may have stored meanwhile, and derives a key from the password last.
 * GetConn turns its exceptions into a report and a null result, which GetRS passes on to the
 * recordset. The report handler is one per process and is read and replaced without a lock.
 */
#include "data_access.h"

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/system_message.h"

#include <utility>

namespace kld::data {

using platform::InstallSettings;
using platform::RuntimeError;

namespace {

// Comparing the salts rules out a key kept for another file without opening that file.
bool keyFits(const InstallSettings &settings, const QByteArray &salt)
{
    return !settings.passwordFromEnvironment && settings.dataKeySalt == salt && !settings.dataKey.isEmpty();
}

std::shared_ptr<Connection> openWithStoredKey(const QString &path, const platform::Secret &key)
{
    try {
        return Connection::openWithKey(path, key);
    } catch (const RuntimeError &e) {
        // Only this error can be cured by another key. A missing or foreign file would fail with
        // any key, so its error goes straight to the caller instead of costing a derivation.
        if (e.number() != platform::err::NotValidPassword)
            throw;
        return nullptr;   // a stale or garbled key: derived again below
    }
}

// Keeps the derived key for the next program; a failure to write costs only time.
void storeKey(InstallSettings settings, const QByteArray &salt, const platform::Secret &key)
{
    // A settings file that was not read properly is left as it is rather than overwritten from
    // this copy.
    if (settings.passwordFromEnvironment || settings.fileState != platform::SettingsFileState::Ok)
        return;
    settings.dataKeySalt = salt;
    settings.dataKey = key;
    platform::writeInstallSettings(settings);
}

} // namespace

std::shared_ptr<Connection> openDataFile(const QString &pathOrDefault)
{
    const QString path = pathOrDefault.isEmpty() ? platform::dataFilePath() : pathOrDefault;
    InstallSettings settings = platform::installSettings();
    if (!settings.hasPassword())
        throw RuntimeError(platform::err::DataFileUnavailable, settings.fileProblem);
    // The kept key is tried first: a key that does not fit (the file was replaced since) is refused
    // by the file itself, and only then is the salt read and the key derived.
    const platform::Secret tried = settings.passwordFromEnvironment ? platform::Secret() : settings.dataKey;
    if (!tried.isEmpty()) {
        if (auto connection = openWithStoredKey(path, tried))
            return connection;
    }
    const QByteArray salt = readSalt(path);
    if (!settings.passwordFromEnvironment) {
        settings = platform::reloadInstallSettings();   // another program may have kept it meanwhile
        if (!settings.hasPassword())
            throw RuntimeError(platform::err::DataFileUnavailable, settings.fileProblem);
        // A key that was already refused above is not tried a second time.
        if (keyFits(settings, salt) && settings.dataKey != tried) {
            if (auto connection = openWithStoredKey(path, settings.dataKey))
                return connection;
        }
    }
    const platform::Secret key = deriveKey(settings.dataPassword, salt);
    auto connection = Connection::openWithKey(path, key);
    // Reached only after the file has opened with the key, so a key that does not fit is never
    // stored.
    storeKey(settings, salt, key);
    return connection;
}

namespace {
ConnectionFailureReport &connectionFailureReport()
{
    static ConnectionFailureReport report;
    return report;
}
} // namespace

ConnectionFailureReport setConnectionFailureReport(ConnectionFailureReport report)
{
    return std::exchange(connectionFailureReport(), std::move(report));
}

std::shared_ptr<Connection> GetConn(const QString &)
{
    try {
        return openDataFile();
    } catch (const platform::RuntimeError &e) {
        if (connectionFailureReport())
            connectionFailureReport()(e);
        else
            platform::showSystemMessage(e.message() + QStringLiteral(" Procedure: GetConn"));
        return nullptr;
    }
}

void GetRS(const QString &sql, Recordset &rs, const QVariantList &parameters)
{
    rs.Close();
    rs.Open(sql, GetConn(QStringLiteral("Local")), parameters);
}

bool isTrue(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0;
    }
    return value.toDouble() != 0;
}

std::optional<qint64> parseId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // toLongLong alone would also accept a sign, so "-5" and "+5" are refused here.
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // Twenty nines pass the digit check but overflow 64 bits; ok is then false and no id is
    // returned.
    const qint64 id = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace kld::data
