#pragma once
// Writing files that other steps or programs read: the new content goes to a fresh temporary file
// beside the target and is renamed into place, so a reader never sees half a file and a link at the
// target's name is replaced, never followed.
//
// These are the files the programs hand each other (pictures, texts, reports), read at once: they
// are not forced to disk, which would cost up to tens of milliseconds at each picture. A new file is
// private to its owner.
#include <QByteArray>
#include <QString>

namespace kld::platform {

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
bool copyReplacing(const QString &from, const QString &to, QString *error = nullptr);

// Creates the folder and any missing folder above it, each new one private to the owner (0700);
// folders that exist already are left as they are.
bool makePrivatePath(const QString &path, QString *error = nullptr);

// Writes all the bytes to the descriptor, retrying after interruptions; false on an error.
bool writeWhole(int fd, const QByteArray &bytes);

// A single file name (no folder part, not "." or ".."): what may be joined to a folder.
bool isPlainFileName(const QString &name);

} // namespace kld::platform
