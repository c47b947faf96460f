/*
 * Writes one requested picture from the player's resources to a file and keeps the busy caption
 * published meanwhile. The two serve routines differ in the target: one file per calling process,
 * or a file named after the picture.
 */
#include "shared/players/picture_player.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "shared/players/player_frame.h"

#include <unistd.h>

namespace kld::players {

namespace {

QByteArray pictureBytes(const QString &name)
{
    return platform::hasResource(name) ? platform::loadResource(name) : QByteArray();
}

bool couldNameAPath(const QString &request)
{
    return request.contains(QLatin1Char('/')) || request.contains(QLatin1Char('\\'))
           || request.contains(QLatin1String(".."));
}

} // namespace

void serveTemporaryPicture(const QString &request)
{
    // Declared first, so the caption outlasts the write: a caller that waits for it to vanish
    // finds the file already in place.
    const PlayerWindow window(QString::fromLatin1(kPixCaption));
    if (!platform::ensureTempFolder())
        return;
    // The file of the program that started the player: another program's requests never reach it.
    platform::replaceFile(platform::pictureFilePath(::getppid()), pictureBytes(request));
}

QString pictureTargetPath(const QString &request)
{
    if (request.isEmpty() || couldNameAPath(request) || !platform::hasResource(request))
        return {};
    // The file takes the resource's own spelling, so requests that differ only in letter case
    // share one file.
    const QString fileName = platform::canonicalResourceName(request) + QStringLiteral(".jpg");
    // The earlier check covered the request; this one covers the name actually used for the file.
    if (!platform::isPlainFileName(fileName))
        return {};
    return platform::tempFolder() + QLatin1Char('/') + fileName;
}

void servePictureTarget(const QString &request)
{
    const PlayerWindow window(QString::fromLatin1(kPixCaption));
    const QString target = pictureTargetPath(request);
    if (target.isEmpty() || !platform::ensureTempFolder())
        return;
    platform::replaceFile(target, platform::loadResource(request));
}

} // namespace kld::players
