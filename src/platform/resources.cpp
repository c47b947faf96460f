#include "resources.h"

#include "runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>
#include <QtGlobal>

#include <algorithm>

namespace kld::platform {

namespace {

// Where a bundle's tree is mapped, and the folder of the bundle's qrc that holds the resources
// (tools/content/kld_content.cpp writes the qrc).
const QString kMapRoot = QStringLiteral("/kld");
const QString kResourceFolder = QStringLiteral(":/kld/res/");

struct BundleState {
    QMutex mutex;
    bool chosen = false;   // a bundle was mapped or looked for
    QString path;          // the bundle in use; empty for none
};

BundleState &bundleState()
{
    static BundleState state;
    return state;
}

bool isPlainKeyByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Unmaps the bundle in use; the caller holds the mutex.
void dropBundleLocked(BundleState &state)
{
    if (!state.path.isEmpty())
        QResource::unregisterResource(state.path, kMapRoot);
    state.path.clear();
}

bool mapBundleLocked(BundleState &state, const QString &path)
{
    dropBundleLocked(state);
    state.chosen = true;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // registerResource() maps the file (mmap) and reads only its header here.
    if (!QResource::registerResource(absolute, kMapRoot))
        return false;
    state.path = absolute;
    return true;
}

// Maps the default bundle the first time any resource is asked for.
void ensureBundle()
{
    BundleState &state = bundleState();
    QMutexLocker lock(&state.mutex);
    if (!state.chosen)
        mapBundleLocked(state, defaultResourceBundlePath());
}

// Keys hold no "/", so a valid path always names a file of the resource folder.
QString resourcePath(const QString &name)
{
    return kResourceFolder + resourceKey(name);
}

} // namespace

QString canonicalResourceName(const QString &name)
{
    // Upper-casing can yield decomposed sequences for a few characters; normalise on both sides.
    return name.normalized(QString::NormalizationForm_C)
        .toUpper()
        .normalized(QString::NormalizationForm_C);
}

QString resourceKey(const QString &name)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = canonicalResourceName(name).toUtf8();
    QString key;
    key.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainKeyByte(c)) {
            key += QLatin1Char(char(c));
        } else {
            key += QLatin1Char('%');
            key += QLatin1Char(hex[c >> 4]);
            key += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return key;
}

QString decodeResourceKey(const QString &key)
{
    QByteArray utf8;
    utf8.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('%') && i + 2 < key.size() && hexValue(key.at(i + 1)) >= 0
            && hexValue(key.at(i + 2)) >= 0) {
            utf8 += char(hexValue(key.at(i + 1)) * 16 + hexValue(key.at(i + 2)));
            i += 2;
        } else {
            utf8 += QString(c).toUtf8();
        }
    }
    return QString::fromUtf8(utf8);
}

QStringList resourceBundleCandidates(const QString &programPath)
{
    if (programPath.isEmpty())
        return {};
    const QFileInfo program(programPath);
    QStringList candidates = {programPath + QStringLiteral(".rcc")};
    const QString withoutSuffix = program.absolutePath() + QLatin1Char('/')
                                  + program.completeBaseName() + QStringLiteral(".rcc");
    if (!program.suffix().isEmpty() && !candidates.contains(withoutSuffix))
        candidates << withoutSuffix;
    return candidates;
}

QString defaultResourceBundlePath()
{
    const QString fromEnv = qEnvironmentVariable(kResourceBundleVariable);
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The running program's own file (Linux); QCoreApplication need not exist yet.
    const QStringList candidates =
        resourceBundleCandidates(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return candidates.value(0);
}

bool useResourceBundle(const QString &path)
{
    BundleState &state = bundleState();
    QMutexLocker lock(&state.mutex);
    return mapBundleLocked(state, path);
}

QString resourceBundlePath()
{
    ensureBundle();
    BundleState &state = bundleState();
    QMutexLocker lock(&state.mutex);
    return state.path;
}

bool hasResource(const QString &name)
{
    ensureBundle();
    if (name.isEmpty())
        return false;
    const QResource resource(resourcePath(name));
    return resource.isValid();
}

QByteArray loadResource(const QString &name)
{
    ensureBundle();
    if (!name.isEmpty()) {
        const QResource resource(resourcePath(name));
        if (resource.isValid()) {
            if (resource.compressionAlgorithm() != QResource::NoCompression)
                return resource.uncompressedData();
            // A deep copy: the bytes stay valid whatever happens to the mapped bundle later.
            return QByteArray(reinterpret_cast<const char *>(resource.data()),
                              qsizetype(resource.size()));
        }
    }
    throw RuntimeError(err::ResourceNotFound,
                       QStringLiteral("Resource with identifier '%1' not found").arg(name));
}

QStringList resourceNames()
{
    ensureBundle();
    QStringList names;
    const QStringList keys = QDir(kResourceFolder).entryList(QDir::Files, QDir::NoSort);
    names.reserve(keys.size());
    for (const QString &key : keys)
        names << decodeResourceKey(key);
    std::sort(names.begin(), names.end());
    return names;
}

QStringList missingResources(const QStringList &asked)
{
    QStringList missing;
    for (const QString &name : asked) {
        if (!hasResource(name))
            missing << name;
    }
    return missing;
}

QStringList resourceNameList(std::initializer_list<const char *> names)
{
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

} // namespace kld::platform
