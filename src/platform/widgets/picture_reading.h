#pragma once
// Reading pictures (JPEG, PNG, BMP, GIF, ICO) from files and from resource bytes, cheaply.
//
// The format is told by the picture's first bytes and named to Qt: asked to read a picture of no
// named format (a file without a suffix, such as the temporary file pictures pass through, or bytes
// from a resource), Qt would load every image plugin in turn to ask it whether it can read it.
//
// A large picture is decoded into memory that the kernel may back with huge pages (where
// transparent huge pages are enabled for those who ask), so writing the decoded picture costs a few
// page faults instead of one for every 4 KiB. The picture takes no more memory than before.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace kld::platform {

// "jpg", "png", "bmp", "gif" or "ico" after the first bytes of a picture; empty when they are none
// of these (Qt then finds the format itself).
QByteArray pictureFormat(const QByteArray &head);

// The picture in the file or in the bytes; a null image when it cannot be read.
QImage readPicture(const QString &file);
QImage readPictureData(const QByteArray &bytes);

// The same as pixmaps (sharing the decoded picture, not copying it).
QPixmap loadPixmap(const QString &file);
QPixmap loadPixmapData(const QByteArray &bytes);

} // namespace kld::platform
