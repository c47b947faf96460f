#pragma once
// KLDE, the English sentence and word speaker (its window EnglishSpeaker, caption KLDSpeaker).
#include "shared/players/sentence_speaker.h"

namespace kld::english {

// English words leave out "," "." "?" and "!"; "¿" and "¡" stay part of a word.
const players::SpeakerLanguage &speaker();

// The start routine: serves one request (shared/players/sentence_speaker.h).
void serve(const QString &request);

} // namespace kld::english
