#pragma once
// What all the conversation program's forms share: the learner, the level, the busy and idle flags,
// the message box's text and answer, the level's lines and sentence parts, the pointer's last point
// and the player chosen for the next speech request. One instance for the whole run: numbers start
// at 0, texts empty, flags false.
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>

namespace kld::conversation {

inline constexpr int kSentencesPerLevel = 5;
inline constexpr int kLastLevel = 20;
// The level text's lines are read into two tables of up to this many entries (numbered from 1).
inline constexpr int kLevelLineEntries = 20;

// One sentence of the level, notes split off (ParseTranslations).
struct SentencePart {
    QString english;      // "C1_4      * I live nearby." (key, blanks, "*", the sentence)
    QString englishNote;  // "LITER ..." or "IDIOM ...", or empty
    QString spanish;      // "C1_4_S * Yo vivo cerca de aquí."
    QString spanishNote;
};

struct ConversationState {
    // The learner (Conns: ReadLastUser, LoadUserSettings).
    long UserID = 0;
    long LearningLanguage = 0;
    int CurrentLevel = 0;
    int LastLevelFinished = 0;
    bool AllowCompliments = false;
    int IdleMinutes = 0;
    bool AutoShutDown = false;   // the column is 1 and IdleMinutes is above 0
    int AutoRepetitions = 0;

    // The learner flags (SetLearnerFlags).
    bool EnglishStudied = false;
    bool ShowTranslations = false;
    bool SpanishStudied = false;

    int SavedSentence = 0;
    bool Busy = false;           // a recording or speech request runs: keys, clicks and hints wait
    bool IdleTimerOff = false;

    // The message box's text and the answer of the last box.
    QString MessageText;
    bool MessageAnswer = false;
    QString ScratchText;         // the lesson forms' scratch text, emptied at start-up

    // The current level's text: odd lines in LevelLines[0], even lines in LevelLines[1], entries 1..20.
    std::array<std::array<QString, kLevelLineEntries + 1>, 2> LevelLines{};
    // The level's five sentences, entries 1..5.
    std::array<SentencePart, kSentencesPerLevel + 1> SentenceParts{};

    // The note of the current sentence (ShowTranslationArrow).
    QString NoteKind;
    QString NoteText;
    QString ArrowPicture;

    // The pointer: the measured form's offsets and the last point computed (PointToControl).
    float OffsetX = 0;
    float OffsetY = 0;
    QPointF LastPoint;

    // The last program start and the speech or number player chosen for the next one.
    QString LastCommandLine;
    QString PlayerName;
    // The players that could not be started, each reported once.
    QStringList PlayersNotStarted;
};

ConversationState &state();

// Learner codes (LearningLanguage): 1 and 2 have the English interface, 3 and 4 the Spanish one.
inline bool spanishInterface()
{
    return state().LearningLanguage > 2;
}

} // namespace kld::conversation
