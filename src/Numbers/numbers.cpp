/*
 * Turns a request into a recording name and plays it while the captioned window exists; a blank
 * request returns before any window is made.
 */
#include "numbers.h"

#include "shared/players/player_frame.h"

#include "platform/runtime_error.h"

namespace kld::numbers {

namespace {

bool isNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only ASCII digits count, so "12" becomes '12' in quotes, while "-3", "1.5" and digits of
        // other scripts stay unquoted.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString recordingName(const QString &request)
{
    const QString trimmed = request.trimmed();
    if (isNumber(trimmed))
        return QLatin1Char('\'') + trimmed + QLatin1Char('\'');
    return trimmed;
}

void serve(const QString &request)
{
    const QString name = recordingName(request);
    if (name.isEmpty())
        return;
    const players::PlayerWindow window(QString::fromLatin1(players::kNumbersCaption));
    // Raise makes a missing recording arrive as the exception caught below.
    players::PlayerSystem system(players::MissingRecording::Raise);
    try {
        system.PlayWave(name);
    } catch (const platform::RuntimeError &) {
        // No recording of that number: nothing is said, and the caller's wait ends now.
    }
}

} // namespace kld::numbers
