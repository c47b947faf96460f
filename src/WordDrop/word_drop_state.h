#pragma once
// What the word-drop game's modules and forms share for the whole run: the developers' log
// setting, the learner flags and code, the level in play, the idle monitor's status word and the
// wrong drops of the level. One instance; numbers start at 0, texts empty, flags false.
#include <QString>
#include <QTime>

#include <functional>

namespace kld::worddrop {

struct GameState {
    // Developers' logs of missing recordings and pictures (on developer computers only).
    bool LogMissingFiles = false;

    // The learner flags (SetLearnerFlags) and the learner code they come from.
    bool EnglishInterface = false;
    bool EnglishStudied = false;
    bool ShowTranslations = false;
    long LearnerCode = 0;

    // The level the game plays next, and the highest level that counts as finished in this run.
    int LevelToPlay = 0;
    int LastLevelDone = 0;

    // The word the game and the idle monitor exchange ("start", "stoptimer", "Ready", ...).
    QString IdleStatus;

    // Wrong drops in the level in play.
    int MistakeCount = 0;

    // The clock the word order is picked by; tests set it.
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };
};

GameState &state();

} // namespace kld::worddrop
