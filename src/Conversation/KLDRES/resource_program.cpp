/*
 * Answers one request from the command line and returns the outcome as a status number. serve
 * sorts by the first four characters: the two file prefixes go to writeTempFile with the prefix
 * cut off, anything else goes whole to play. run takes the course lock before it reads the request
 * and turns a standard exception into Failed.
 */
#include "resource_program.h"

#include "kldres_names.h"

#include "platform/course_lock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "shared/players/player_frame.h"

#include <QFile>

#include <exception>

namespace kld::kldres {

namespace {

Status writeTempFile(const QString &name)
{
    // Nothing is removed or written through a folder that is not the course's own.
    if (!platform::ensureTempFolder())
        return Failed;
    const QString path = conversation::kldres::handOverFile();
    if (!platform::hasResource(name)) {
        QFile::remove(path); // the caller must never read an earlier request's file as this one
        return NotHeld;
    }
    if (platform::replaceFile(path, platform::loadResource(name)))
        return Served;
    // After a failed replacement the reader finds no file instead of an older answer.
    QFile::remove(path);
    return Failed;
}

Status play(const QString &name)
{
    // Asked before the window is made, so an unknown name shows no caption.
    if (!platform::hasResource(name))
        return NotHeld;
    const players::PlayerWindow window(QString::fromLatin1(players::kSpeakerCaption));
    players::PlayerSystem system;
    system.PlayWave(name);
    return Served;
}

} // namespace

int serve(const QString &request)
{
    // An empty request leaves the temporary file as it was.
    if (request.isEmpty())
        return Served;
    const QString prefix = request.left(4);
    if (prefix == QLatin1String("Txt_") || prefix == QLatin1String("Pic_"))
        return writeTempFile(request.mid(4));
    return play(request);
}

int run(int argc, char **argv)
{
    platform::holdCourseOpenLock();
    const std::optional<QString> request = players::requestFromCommandLine(argc, argv);
    if (!request)
        return NotHeld;
    try {
        return serve(*request);
    } catch (const std::exception &) {
        return Failed;
    }
}

} // namespace kld::kldres
