#pragma once
// The start routine that the two sentence speakers share: KLDE says English, KLDS Spanish, the
// conversation course's sentence recordings, single words and sentences word by word.
//
// A request is a prefix of five characters (compared exactly) and the rest:
//   "Sent_" a sentence recording ("C3_2", in KLDS "C3_2_S")  that recording, then "$75MS"
//   "Sing_" a word recording                                  that recording, then "$75MS"
//   "Word_" words separated by blanks                         each word, each followed by "$10MS"
//   "Gram_" words separated by blanks                         each word, nothing between them
// Anything else, or a request shorter than five characters, plays nothing. Words leave out the
// characters their speaker drops; two blanks in a row give an empty word, which plays nothing.
#include "player_frame.h"

#include <QString>

#include <vector>

namespace kld::players {

// How one speaker differs from the other.
struct SpeakerLanguage {
    QString droppedCharacters;     // left out of the words of "Word_" and "Gram_" requests
    bool mapsSpanishNames = false; // "con", "¿con", "¡con" are said by CONN, "y" by I
    QString missingLogFile;        // the developers' log of missing recordings
};

// One PlayWave call: a recording and the one that follows it (empty for none).
struct SpeakerStep {
    QString name;
    QString next;
    bool operator==(const SpeakerStep &) const = default;
};

// The recording a speaker plays for a name: KLDS says "con" (also "¿con", "¡con") by CONN and "y"
// by I, whatever their letter case; any other name is itself.
QString speakerRecordingName(const QString &name, const SpeakerLanguage &language);

// The PlayWave calls of a request, in order, names as the speaker looks them up (mapped); none for
// a request that the speakers do not serve.
std::vector<SpeakerStep> speakerSteps(const QString &request, const SpeakerLanguage &language);

// The whole request: the busy caption KLDSpeaker from start to end, each step played; a missing
// recording goes to the developers' log and is skipped, so the rest of a sentence still plays.
void serveSpeakerRequest(const QString &request, const SpeakerLanguage &language);

} // namespace kld::players
