/*
 * Passes each request to the shared sentence speaker with one English settings object, built on
 * first use.
 */
#include "english_speaker.h"

namespace kld::english {

const players::SpeakerLanguage &speaker()
{
    static const players::SpeakerLanguage language{
        QStringLiteral(",.?!"), false, QStringLiteral("Eng_MissingWAV.txt")};
    return language;
}

void serve(const QString &request)
{
    players::serveSpeakerRequest(request, speaker());
}

} // namespace kld::english
