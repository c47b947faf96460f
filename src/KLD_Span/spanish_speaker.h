#pragma once
// KLDS, the Spanish sentence and word speaker (its window S1_Span, caption KLDSpeaker).
#include "shared/players/sentence_speaker.h"

namespace kld::spanish {

// Spanish words leave out "¿" "¡" "!" "," and "."; "?" stays part of a word. "con" (also "¿con",
// "¡con") is said by the recording CONN and "y" by I.
const players::SpeakerLanguage &speaker();

// The start routine: serves one request (shared/players/sentence_speaker.h).
void serve(const QString &request);

} // namespace kld::spanish
