#pragma once
// The start routines of the two picture players, KLDP (the word-drop game's pictures) and PIX (a
// second build with another set): each writes one picture of its resources out to a file while its
// busy caption KLDPix exists, and ends. The request is only ever a key into the player's own
// pictures, never a path; files are written whole under a temporary name and renamed into place
// (platform::replaceFile), so a reader never sees half a picture.
#include <QString>

namespace kld::players {

// KLDP: the picture that the request names, found without regard to case, goes into the temporary
// file of the process that started the player, platform::pictureFilePath() (the raw bytes and
// nothing else). A name that the player does not hold leaves an empty file, which the caller then
// fails to load.
void serveTemporaryPicture(const QString &request);

// PIX: where the picture that the request names is written: "<its resource name>.jpg" in the
// private temporary folder, under the name the player holds it by. Empty when the player holds no
// such picture, or when the request could name a path ("/", "\" or "..").
QString pictureTargetPath(const QString &request);
// Writes that file; a request without a target touches no file.
void servePictureTarget(const QString &request);

} // namespace kld::players
