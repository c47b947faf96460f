/*
 * Reads, caches and writes the settings file that holds the data file's password, the developer
 * computers and the derived key. A read passes from readFileBytes(), which checks the open file
 * and fills protected memory, to parseSettings(), and the outcome, good or bad, is kept in one
 * cache guarded by a mutex. Environment overrides are laid over the copy that callers get, so they
 * never enter the cache. Failures travel as an InstallSettings with a state and a sentence, not as
 * exceptions. Writing replaces the whole file and then fills the cache by reading it back.
 */
#include "settings.h"

#include "files.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtGlobal>

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

namespace {

constexpr QByteArrayView kPasswordKey("DataPassword");
constexpr QByteArrayView kDevelopersKey("DeveloperComputerNames");
constexpr QByteArrayView kDataKeyKey("DataKey");

// A file of exactly 65536 bytes is still accepted. The two sizes below count raw bytes; in the
// file each takes twice as many hex digits.
constexpr qsizetype kMaxSettingsFileBytes = 64 * 1024;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// Splitting drops empty parts, but a part of blanks only shows as empty after trimming, hence the
// second test: " A, ,B" gives "A" and "B".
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

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The other fields keep their defaults, so a failed read carries no password, names or key.
InstallSettings problem(SettingsFileState state, const QString &sentence)
{
    InstallSettings settings;
    settings.fileState = state;
    settings.fileProblem = sentence;
    return settings;
}

// Opens without waiting (a FIFO at the path would block every program) and never through a link,
// then insists on a regular file that only its owner can read; its bytes go into buffer, which holds
// length of them.
InstallSettings readFileBytes(const QString &path, SecretBuffer &buffer, qsizetype &length)
{
    length = 0;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return problem(SettingsFileState::Missing,
                           QStringLiteral("The installation settings file '%1' is missing.").arg(path));
        if (error == ELOOP)
            return problem(SettingsFileState::Unreadable,
                           QStringLiteral("The installation settings file '%1' is a link to another file; "
                                          "it must be the course's own file.")
                               .arg(path));
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' cannot be read: %2.")
                           .arg(path, systemError(error)));
    }
    // Closes the descriptor on every return below. The error sentences are built before it runs,
    // so close() cannot change the errno they report.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The checks and the change of permissions go through the open descriptor, not the path, so
    // they apply to the very file that is read even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' is not a regular file.").arg(path));
    // A file linked in from elsewhere, or another user's, is not the course's to make private.
    if ((st.st_mode & 077) != 0 && (st.st_nlink != 1 || st.st_uid != ::geteuid()))
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' can be read by other users and "
                                      "is not this user's own file.")
                           .arg(path));
    // Keeps only the owner's bits: 0644 becomes 0600. A file that is already private is not
    // touched.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' can be read by other users and "
                                      "cannot be made private: %2.")
                           .arg(path, systemError(errno)));
    const auto tooLarge = [&path] {
        return problem(SettingsFileState::Damaged,
                       QStringLiteral("The installation settings file '%1' is damaged: it is too large.").arg(path));
    };
    if (st.st_size > kMaxSettingsFileBytes)
        return tooLarge();
    // The size from fstat() is not relied on, since the file may grow while it is read. The
    // caller's buffer has one byte to spare, so an oversized file reaches 65537 bytes and is
    // refused before the buffer is full and read() is asked for 0 bytes, which would look like the
    // end of the file.
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + length, size_t(buffer.size() - length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return problem(SettingsFileState::Unreadable,
                           QStringLiteral("The installation settings file '%1' cannot be read: %2.")
                               .arg(path, systemError(errno)));
        if (n == 0)
            break;
        length += n;
        if (length > kMaxSettingsFileBytes)
            return tooLarge();
    }
    InstallSettings ok;
    ok.fileState = SettingsFileState::Ok;
    return ok;
}

// Narrows the view without copying, so secret bytes stay in the caller's memory. The casts are
// needed because std::isspace is undefined for negative char values, which UTF-8 bytes above 127
// can be.
QByteArrayView trimmedView(QByteArrayView text)
{
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.chop(1);
    return text;
}

// "<salt hex>:<key hex>"; anything else leaves the key out (it is derived again).
void parseDataKey(QByteArrayView value, InstallSettings &settings)
{
    value = trimmedView(value);
    const qsizetype colon = value.indexOf(':');
    if (colon < 0 || value.sliced(colon + 1).contains(':'))
        return;
    const QByteArrayView saltDigits = value.first(colon);
    const QByteArrayView keyDigits = value.sliced(colon + 1);
    const auto allHex = [](QByteArrayView digits) {
        return std::all_of(digits.begin(), digits.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    };
    // A valid value is 32 salt digits, a colon and 64 key digits, 97 characters in all. The digits
    // are checked here because QByteArray::fromHex skips characters that are not hex and would
    // return a shorter salt instead of failing.
    if (saltDigits.size() != 2 * kSaltBytes || keyDigits.size() != 2 * kKeyBytes || !allHex(saltDigits)
        || !allHex(keyDigits))
        return;
    const Secret key = Secret::fromHex(keyDigits);
    if (key.size() != kKeyBytes)
        return;
    // Salt and key are set together, after all checks, so a rejected value never leaves a salt
    // without its key.
    settings.dataKeySalt = QByteArray::fromHex(saltDigits.toByteArray());
    settings.dataKey = key;
}

// Whether the bytes are text: UTF-8 without a NUL. The decoded copy is wiped: it holds the secrets.
bool isText(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    const bool valid = !decoder.hasError() && !text.contains(QChar(0));
    wipe(text);
    return valid;
}

InstallSettings parseSettings(const QString &path, QByteArrayView bytes)
{
    const auto damaged = [&path](const QString &why) {
        return problem(SettingsFileState::Damaged,
                       QStringLiteral("The installation settings file '%1' is damaged: %2.").arg(path, why));
    };
    if (!isText(bytes))
        return damaged(QStringLiteral("it is not text"));

    InstallSettings settings;
    bool hasPassword = false;
    qsizetype lineNumber = 0;
    // Runs while start is at most the size, so the last line needs no newline. For "a\n" it sees
    // "a" and then an empty line at position 2, after which start is 3 and the loop ends.
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (trimmedView(line).isEmpty() || trimmedView(line).startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        // Without an '=' eq is -1: the key stays empty, value becomes the whole line, and the line
        // ends up in the damaged branch. A line that begins with '=' goes the same way.
        const QByteArrayView key = eq > 0 ? trimmedView(line.first(eq)) : QByteArrayView();
        const QByteArrayView value = line.sliced(eq + 1);
        // The password is taken untrimmed, so blanks around it belong to it. A second password
        // line fails this test and matches no other key, which makes the file damaged rather than
        // letting one of the two win.
        if (key == kPasswordKey && !hasPassword) {
            settings.dataPassword = Secret(value);
            hasPassword = true;
        } else if (key == kDevelopersKey) {
            settings.developerComputerNames = splitNames(QString::fromUtf8(value));
        } else if (key == kDataKeyKey) {
            parseDataKey(value, settings);
        } else {
            return damaged(QStringLiteral("line %1 is not a setting").arg(lineNumber));
        }
    }
    if (settings.dataPassword.isEmpty())
        return damaged(QStringLiteral("it holds no data-file password"));
    settings.fileState = SettingsFileState::Ok;
    return settings;
}

InstallSettings readSettingsFile(const QString &path)
{
    // One byte more than the largest file, to tell a file that is too large.
    SecretBuffer buffer(kMaxSettingsFileBytes + 1);
    qsizetype length = 0;
    InstallSettings read = readFileBytes(path, buffer, length);
    if (read.fileState != SettingsFileState::Ok)
        return read;
    return parseSettings(path, QByteArrayView(buffer.data(), length));
}

// The file as this process last read or wrote it, for one course folder at a time.
struct SettingsCache {
    QMutex mutex;
    QString path;
    InstallSettings settings;
    bool valid = false;
};

SettingsCache &cache()
{
    static SettingsCache instance;
    return instance;
}

// Takes its argument by value, so the cached settings stay as the file gave them. A variable that
// is set but empty still counts: an empty list of computers replaces the file's names.
InstallSettings withOverrides(InstallSettings settings)
{
    if (qEnvironmentVariableIsSet(kDataPasswordVariable)) {
        settings.dataPassword = Secret(qgetenv(kDataPasswordVariable));
        settings.passwordFromEnvironment = true;
    }
    if (qEnvironmentVariableIsSet(kDeveloperComputersVariable))
        settings.developerComputerNames = splitNames(qEnvironmentVariable(kDeveloperComputersVariable));
    return settings;
}

InstallSettings cachedSettings(bool reload)
{
    const QString path = settingsFilePath();
    SettingsCache &c = cache();
    QMutexLocker lock(&c.mutex);
    // A failed read is cached as well. A file that appears or is repaired later is noticed only
    // after a reload, a write by this process or a change of the settings path.
    if (reload || !c.valid || c.path != path) {
        c.settings = readSettingsFile(path);
        c.path = path;
        c.valid = true;
    }
    return withOverrides(c.settings);
}

} // namespace

InstallSettings installSettings()
{
    return cachedSettings(false);
}

InstallSettings reloadInstallSettings()
{
    return cachedSettings(true);
}

bool writeInstallSettings(const InstallSettings &settings, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // A line break would split the value into two lines on the next read, and a NUL would make the
    // whole file count as not text.
    const auto oneLine = [](QByteArrayView value) {
        return !value.contains('\n') && !value.contains('\r') && !value.contains('\0');
    };
    const QByteArray names = settings.developerComputerNames.join(QLatin1Char(',')).toUtf8();
    if (settings.dataPassword.isEmpty() || !oneLine(settings.dataPassword.view()) || !oneLine(names))
        return fail(QStringLiteral("The settings hold no password, or a value that is not one line."));
    const QString path = settingsFilePath();
    QString folderError;
    if (!makePrivatePath(QFileInfo(path).absolutePath(), &folderError))
        return fail(folderError);

    // The file's text is put together in protected memory: it holds the password and the key.
    const bool withKey = settings.dataKey.size() == kKeyBytes && settings.dataKeySalt.size() == kSaltBytes;
    const Secret keyDigits = withKey ? settings.dataKey.toHex() : Secret();
    const QByteArray head = "# Installation settings of the course. Keep this file private.\n";
    const QByteArray saltDigits = withKey ? settings.dataKeySalt.toHex() : QByteArray();
    // These are views into head, names, the digits and the caller's settings, which must all
    // outlive the copying below. Without a key the last six parts are empty. With one they add 7 +
    // 1 + 32 + 1 + 64 + 1 = 106 bytes.
    const QByteArrayView parts[] = {
        head, kPasswordKey, "=", settings.dataPassword.view(), "\n", kDevelopersKey, "=", names, "\n",
        withKey ? kDataKeyKey : QByteArrayView(), withKey ? "=" : "", saltDigits, withKey ? ":" : "",
        keyDigits.view(), withKey ? "\n" : ""};
    qsizetype total = 0;
    for (const QByteArrayView part : parts)
        total += part.size();
    SecretBuffer text(total);
    qsizetype at = 0;
    for (const QByteArrayView part : parts) {
        if (!part.isEmpty())
            std::memcpy(text.data() + at, part.data(), size_t(part.size()));
        at += part.size();
    }
    // Written to a private temporary name and renamed over the file (a link there is replaced,
    // never written through).
    QString writeError;
    // fromRawData() wraps the protected bytes without copying them, so text must stay alive until
    // the call returns.
    if (!replaceFile(path, QByteArray::fromRawData(text.data(), total), &writeError))
        return fail(writeError);

    SettingsCache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.path = path;
    // The cache takes what the new file parses to, not the argument, so it matches what other
    // programs will read and drops an override flag the caller passed in. The mutex is not
    // recursive: nothing called while it is held may ask for installSettings().
    c.settings = readSettingsFile(path);
    c.valid = true;
    return true;
}

// Draws from 57 characters, leaving out I, O, l, 0 and 1, which are easily confused.
// randombytes_uniform() picks each index from 0 to 56 with equal chance, which a plain remainder
// would not. The result is empty when libsodium cannot start or length is not positive.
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

// Compares whole names, ignoring case. The list comes through installSettings(), so the
// environment override is honoured on each call, and an empty list means no.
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
