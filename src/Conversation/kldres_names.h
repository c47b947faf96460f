#pragma once
// What the conversation program asks of the resource program KLDRES: spoken prompts with their
// Spanish twins ("_S"), single sounds, pauses, pictures and the twenty level texts. The program's
// code takes its names from here, and KLDRES's content check reads the same list.
#include "platform/paths.h"
#include "platform/resources.h"

// Prompts: English name, then its Spanish twin.
#define KLD_KLDRES_PROMPTS(NAME)                                                                    \
    NAME(Level, "$Level") NAME(Level_S, "$Level_S")                                                 \
    NAME(FirstSent, "$FirstSent") NAME(FirstSent_S, "$FirstSent_S")                                 \
    NAME(TestPhase, "$TestPhase") NAME(TestPhase_S, "$TestPhase_S")                                 \
    NAME(NextLevel, "$NextLevel") NAME(NextLevel_S, "$NextLevel_S")                                 \
    NAME(AllDone, "$AllDone") NAME(AllDone_S, "$AllDone_S")                                         \
    NAME(LastItem, "$LastItem") NAME(LastItem_S, "$LastItem_S")                                     \
    NAME(Translation, "$Translation") NAME(Translation_S, "$Translation_S")                         \
    NAME(Repeat, "$Repeat") NAME(Repeat_S, "$Repeat_S")                                             \
    NAME(ClickNext, "$ClickNext") NAME(ClickNext_S, "$ClickNext_S")                                 \
    NAME(BeginAgain, "$BeginAgain") NAME(BeginAgain_S, "$BeginAgain_S")                             \
    NAME(PunctError, "$PunctError") NAME(PunctError_S, "$PunctError_S")                             \
    NAME(Capitalize, "$Capitalize") NAME(Capitalize_S, "$Capitalize_S")                             \
    NAME(IncorrectAn, "$incorrectAn") NAME(IncorrectAn_S, "$incorrectAn_S")                         \
    NAME(OneWordOnly, "$1wordonly") NAME(OneWordOnly_S, "$1wordonly_S")                             \
    NAME(LetsPractice, "$LetsPractice") NAME(LetsPractice_S, "$LetsPractice_S")                     \
    NAME(LetsListen, "$LetsListen") NAME(LetsListen_S, "$LetsListen_S")                             \
    NAME(PracticeIntro, "$PracticeIntro") NAME(PracticeIntro_S, "$PracticeIntro_S")                 \
    NAME(TestIntro2, "$TestIntro_2") NAME(TestIntro2_S, "$TestIntro_2_S")                           \
    NAME(Waiting, "$Waiting") NAME(Waiting_S, "$Waiting_S")                                         \
    NAME(Inactive, "$inactive") NAME(Inactive_S, "$inactive_S")

// Single sounds, pauses and pictures.
#define KLD_KLDRES_OTHERS(NAME)                                                                     \
    NAME(Snore, "$Snore") NAME(SpeechOn, "$SpeechOn") NAME(SpeechOff, "$SpeechOff")                 \
    NAME(Tick, "$Tick") NAME(Shhh, "Shhh")                                                          \
    NAME(Pause2, "$2MS") NAME(Pause5, "$5MS") NAME(Pause10, "$10MS") NAME(Pause50, "$50MS")         \
    NAME(Pause75, "$75MS") NAME(Pause150, "$150MS")                                                 \
    NAME(ThumbUpSmall, "ThumbUp_Small") NAME(LevelFinished, "J_Level_Finished")                     \
    NAME(LevelFinishedOther, "J_Level_Finished_Other")

#define KLD_KLDRES_RESOURCES(NAME) KLD_KLDRES_PROMPTS(NAME) KLD_KLDRES_OTHERS(NAME)

namespace kld::conversation::kldres {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDRES_RESOURCES)

inline constexpr int kLevelCount = 20;

// The level text of a level: "C" and the number.
// The temporary file that KLDRES writes a text or picture into and the conversation program reads:
// theirs alone.
inline QString handOverFile()
{
    return platform::tempFilePath(QStringLiteral("KLDC"));
}

inline QString levelTextName(int level)
{
    return QStringLiteral("C%1").arg(level);
}

// Every name above, and the level texts C1 to C20 that the lesson forms compose.
inline QStringList askedNames()
{
    QStringList names = listedNames();
    for (int level = 1; level <= kLevelCount; ++level)
        names << levelTextName(level);
    return names;
}

} // namespace kld::conversation::kldres
