/*
 * Builds small folder trees on disk and reads them back as sorted lists and contents that tests
 * can compare. The marker and manifest writers go through writeFile(), which makes missing folders
 * on the way.
 */
#include "remover_fixture.h"

#include "platform/course_marker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace kld::test {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    file.close();
    // Set after the content is written and the file closed, so that a read-only file can still be
    // filled.
    file.setPermissions(permissions);
}

void writeMarker(const QString &folder, const QString &named)
{
    // canonical() is empty for a folder that does not exist, so without `named` the folder must be
    // there already.
    writeFile(platform::courseMarkerPath(folder), ((named.isEmpty() ? canonical(folder) : named) + QLatin1Char('\n')).toUtf8());
}

void writeManifest(const QString &folder, const QStringList &files)
{
    QByteArray text = "state complete\n";
    for (const QString &file : files)
        text += "file " + QFile::encodeName(file) + '\n';
    writeFile(folder + QStringLiteral("/.kld-manifest"), text);
}

QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext())
        entries << base.relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace kld::test
