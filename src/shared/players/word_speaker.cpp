/*
 * Plays a request's recording and then a pause, within the lifetime of a caption window that is
 * declared first and so is destroyed last.
 */
#include "shared/players/word_speaker.h"

#include "shared/players/player_frame.h"

namespace kld::players {

QString wordRecordingName(const QString &request)
{
    QString name = request;
    name.remove(QLatin1Char('-'));
    return name;
}

void serveWordRequest(const QString &request)
{
    const PlayerWindow window(QString::fromLatin1(kSpeakerCaption));
    PlayerSystem system({MissingRecording::Skip});
    system.PlayWave(wordRecordingName(request), QString::fromLatin1(kPause75));
}

} // namespace kld::players
