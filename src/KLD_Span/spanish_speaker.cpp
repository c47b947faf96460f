/*
 * Passes each request to the shared sentence speaker with Spanish settings, built once and kept
 * until the program ends.
 */
#include "spanish_speaker.h"

namespace kld::spanish {

const players::SpeakerLanguage &speaker()
{
    static const players::SpeakerLanguage language{
        QStringLiteral("¿¡!,."), true, QStringLiteral("OtherWAV.txt")};
    return language;
}

void serve(const QString &request)
{
    players::serveSpeakerRequest(request, speaker());
}

} // namespace kld::spanish
