#include "settings.h"

#include "files.h"
#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTextStream>
#include <QtGlobal>

#include <sodium.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kld::platform {

namespace {

const QString kPasswordKey = QStringLiteral("DataPassword");
const QString kDevelopersKey = QStringLiteral("DeveloperComputerNames");
const QString kDataKeyKey = QStringLiteral("DataKey");

constexpr qsizetype kMaxSettingsFileBytes = 64 * 1024;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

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

InstallSettings problem(SettingsFileState state, const QString &sentence)
{
    InstallSettings settings;
    settings.fileState = state;
    settings.fileProblem = sentence;
    return settings;
}

// Opens without waiting (a FIFO at the path would block every program), then insists on a regular
// file that only its owner can read.
InstallSettings readFileBytes(const QString &path, QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return problem(SettingsFileState::Missing,
                           QStringLiteral("The installation settings file '%1' is missing.").arg(path));
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' cannot be read: %2.")
                           .arg(path, systemError(error)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' is not a regular file.").arg(path));
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)
        return problem(SettingsFileState::Unreadable,
                       QStringLiteral("The installation settings file '%1' can be read by other users and "
                                      "cannot be made private: %2.")
                           .arg(path, systemError(errno)));
    if (st.st_size > kMaxSettingsFileBytes)
        return problem(SettingsFileState::Damaged,
                       QStringLiteral("The installation settings file '%1' is damaged: it is too large.").arg(path));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return problem(SettingsFileState::Unreadable,
                           QStringLiteral("The installation settings file '%1' cannot be read: %2.")
                               .arg(path, systemError(errno)));
        if (n == 0)
            break;
        bytes.append(buffer, n);
        if (bytes.size() > kMaxSettingsFileBytes)
            return problem(SettingsFileState::Damaged,
                           QStringLiteral("The installation settings file '%1' is damaged: it is too large.")
                               .arg(path));
    }
    InstallSettings ok;
    ok.fileState = SettingsFileState::Ok;
    return ok;
}

// "<salt hex>:<key hex>"; anything else leaves the key out (it is derived again).
void parseDataKey(const QString &value, InstallSettings &settings)
{
    const QStringList parts = value.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    const auto fromHex = [](const QString &text, int bytes) {
        const QByteArray latin = text.toLatin1();
        for (const char c : latin) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return QByteArray();
        }
        const QByteArray raw = QByteArray::fromHex(latin);
        return raw.size() == bytes && latin.size() == 2 * bytes ? raw : QByteArray();
    };
    const QByteArray salt = fromHex(parts[0], kSaltBytes);
    const QByteArray key = fromHex(parts[1], kKeyBytes);
    if (!salt.isEmpty() && !key.isEmpty()) {
        settings.dataKeySalt = salt;
        settings.dataKey = key;
    }
}

InstallSettings parseSettings(const QString &path, const QByteArray &bytes)
{
    const auto damaged = [&path](const QString &why) {
        return problem(SettingsFileState::Damaged,
                       QStringLiteral("The installation settings file '%1' is damaged: %2.").arg(path, why));
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return damaged(QStringLiteral("it is not text"));

    InstallSettings settings;
    bool hasPassword = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        const QString value = line.mid(eq + 1);
        if (key == kPasswordKey && !hasPassword) {
            settings.dataPassword = value;
            hasPassword = true;
        } else if (key == kDevelopersKey) {
            settings.developerComputerNames = splitNames(value);
        } else if (key == kDataKeyKey) {
            parseDataKey(value, settings);
        } else {
            return damaged(QStringLiteral("line %1 is not a setting").arg(i + 1));
        }
    }
    if (settings.dataPassword.isEmpty())
        return damaged(QStringLiteral("it holds no data-file password"));
    settings.fileState = SettingsFileState::Ok;
    return settings;
}

InstallSettings readSettingsFile(const QString &path)
{
    QByteArray bytes;
    InstallSettings read = readFileBytes(path, bytes);
    if (read.fileState != SettingsFileState::Ok)
        return read;
    return parseSettings(path, bytes);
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

InstallSettings withOverrides(InstallSettings settings)
{
    if (qEnvironmentVariableIsSet(kDataPasswordVariable)) {
        settings.dataPassword = qEnvironmentVariable(kDataPasswordVariable);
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
    if (reload || !c.valid || c.path != path) {
        c.settings = readSettingsFile(path);
        c.path = path;
        c.valid = true;
    }
    return withOverrides(c.settings);
}

QString errorOf(const QSaveFile &file)
{
    return QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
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
    const auto writable = [](const QString &value) {
        return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))
            && !value.contains(QChar(0));
    };
    if (settings.dataPassword.isEmpty() || !writable(settings.dataPassword)
        || !writable(settings.developerComputerNames.join(QLatin1Char(','))))
        return fail(QStringLiteral("The settings hold no password, or a value that is not one line."));
    const QString path = settingsFilePath();
    QString folderError;
    if (!makePrivatePath(QFileInfo(path).absolutePath(), &folderError))
        return fail(folderError);
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);   // replaced, never written through
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(errorOf(file));
    // The temporary file is private before the password goes into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "# Installation settings of the course. Keep this file private.\n";
    out << kPasswordKey << '=' << settings.dataPassword << '\n';
    out << kDevelopersKey << '=' << settings.developerComputerNames.join(QLatin1Char(',')) << '\n';
    if (settings.dataKey.size() == kKeyBytes && settings.dataKeySalt.size() == kSaltBytes)
        out << kDataKeyKey << '=' << settings.dataKeySalt.toHex() << ':' << settings.dataKey.toHex() << '\n';
    out.flush();
    if (!file.commit())
        return fail(errorOf(file));

    SettingsCache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.path = path;
    c.settings = readSettingsFile(path);
    c.valid = true;
    return true;
}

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
