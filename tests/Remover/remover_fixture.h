#pragma once
// Small trees in temporary folders for the uninstaller's tests. Nothing here ever touches a path
// outside the temporary folders the tests make.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace kld::test {

QString canonical(const QString &path);

// Writes a file (its folders made as needed) and gives it the permissions.
void writeFile(const QString &path, const QByteArray &content = "content",
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner);

// The installation's marker in `folder`, naming `named` (by default the folder itself).
void writeMarker(const QString &folder, const QString &named = {});

// The installation's manifest in `folder`, complete, listing the files (relative paths) as installed.
void writeManifest(const QString &folder, const QStringList &files);

// Every entry under root, relative, sorted; links listed and never followed.
QStringList treeOf(const QString &root);

// A file's content, or "(missing)".
QByteArray contentOf(const QString &path);

} // namespace kld::test
