#pragma once
// The names of the alphabet player KLDAF's recordings that the alphabet program asks for: its one
// list, read by the alphabet program and by KLDAF's content check (kld_add_player in
// CMakeLists.txt). The recordings themselves are made from kldaf.list. The example words are
// asked for by the names the Alphabet table gives them; the player's tests walk the table.
#include "platform/resources.h"

#include <QString>
#include <QStringList>

// Prompts, each with its Spanish twin.
#define KLD_KLDAF_PROMPTS(NAME)                                  \
    NAME(WelcomeToAlphabet, "$WelcomeToAlphabet")                \
    NAME(WelcomeToAlphabetSpanish, "$WelcomeToAlphabet_S")       \
    NAME(OkLets, "$OK_Lets")                                     \
    NAME(OkLetsSpanish, "$OK_lets_S")                            \
    NAME(LetsStart, "$LetsStart")                                \
    NAME(LetsStartSpanish, "$LetsStart_S")                       \
    NAME(LastLetter, "$LastLetter")                              \
    NAME(LastLetterSpanish, "$LastLetter_S")                     \
    NAME(AlphabetHelp1, "$AlphabetHelp1")                        \
    NAME(AlphabetHelp1Spanish, "$AlphabetHelp1_S")               \
    NAME(AlphabetHelp2, "$AlphabetHelp2")                        \
    NAME(AlphabetHelp2Spanish, "$AlphabetHelp2_S")               \
    NAME(AlphabetHelp3, "$AlphabetHelp3")                        \
    NAME(AlphabetHelp3Spanish, "$AlphabetHelp3_S")               \
    NAME(AlphabetHelp4, "$AlphabetHelp4")                        \
    NAME(AlphabetHelp4Spanish, "$AlphabetHelp4_S")               \
    NAME(AlphabetHelp5, "$AlphabetHelp5")                        \
    NAME(AlphabetHelp5Spanish, "$AlphabetHelp5_S")               \
    NAME(AlphabetHelp6, "$AlphabetHelp6")                        \
    NAME(AlphabetHelp6Spanish, "$AlphabetHelp6_S")               \
    NAME(LikeThis, "$likethis")                                  \
    NAME(LikeThisSpanish, "$likethis_s")                         \
    /* The pause the player says after every recording */        \
    NAME(Pause75, "$75MS")

// The rest of the player's set: prompts, pauses, cues and words that the alphabet program does not
// ask for today, kept so that the set stays whole.
#define KLD_KLDAF_MORE(NAME)                                                                       \
    NAME(Pause5, "$5MS")                                                                           \
    NAME(Pause45, "$45MS")                                                                         \
    NAME(Again, "$Again") NAME(AgainSpanish, "$Again_S")                                           \
    NAME(AlphabetHelp7, "$AlphabetHelp7") NAME(AlphabetHelp7Spanish, "$AlphabetHelp7_S")           \
    NAME(AsIn, "$AsIn") NAME(AsInSpanish, "$AsIn_S")                                               \
    NAME(ClickAWord, "$ClickAWord") NAME(ClickAWordSpanish, "$ClickAWord_S")                       \
    NAME(Clicker, "$Clicker") NAME(ClickRepeat, "$ClickRepeat") NAME(ClickRestart, "$ClickRestart") \
    NAME(DoItAgain, "$DoItAgain") NAME(DoItAgainSpanish, "$DoItAgain_S")                           \
    NAME(FirstWord, "$FirstWord") NAME(FirstWordSpanish, "$FirstWord_S")                           \
    NAME(Idle, "$Idle") NAME(IdleSpanish, "$Idle_S")                                               \
    NAME(Inactive, "$Inactive") NAME(InactiveSpanish, "$Inactive_S")                               \
    NAME(Incorrect, "$Incorrect") NAME(IncorrectSpanish, "$Incorrect_S")                           \
    NAME(LastWordSpanish, "$LastWord_S")                                                           \
    NAME(LetMeShow, "$LetMeShow") NAME(LetMeShowSpanish, "$LetMeShow_S")                           \
    NAME(LetsContinue, "$LetsCont")                                                                \
    NAME(LevelFinishedSpanish, "$LevelFinished_S")                                                 \
    NAME(MaxLevelDone, "$MaxLevDone") NAME(MaxLevelDoneSpanish, "$MaxLevDone_S")                   \
    NAME(NextLevel, "$NextLevel")                                                                  \
    NAME(NextWord, "$NextWord") NAME(NextWordSpanish, "$NextWord_S")                               \
    NAME(OkLetsBegin, "$OKLetsBegin") NAME(OkLetsStart, "$OKLetsStart")                            \
    NAME(Oops, "$Oops") NAME(PartDone, "$PartDone") NAME(PartFinishedSpanish, "$PartFinished_S")   \
    NAME(PleaseWait, "$PleaseWait") NAME(PleaseWaitSpanish, "$PleaseWait_S")                       \
    NAME(PreviousLevel, "$PreviousLevel") NAME(Snore, "$Snore")                                    \
    NAME(Sorry, "$Sorry") NAME(SorrySpanish, "$Sorry_S")                                           \
    NAME(TheLastChar, "$TheLastChar") NAME(TheNext2Chars, "$TheNext2Chars") NAME(Tick, "$Tick")    \
    NAME(ToHearTheWord, "$ToHearTheWord") NAME(ToHearTheWordSpanish, "$ToHearTheWord_S")           \
    NAME(TwoSpanish, "$Two_S")                                                                     \
    NAME(Waiting, "$Waiting") NAME(WaitingSpanish, "$Waiting_S")                                   \
    NAME(WantToQuit, "$WantToQuit") NAME(WantToQuitSpanish, "$WantToQuit_S")                       \
    NAME(WellDone, "$WellDone") NAME(WellDoneSpanish, "$WellDone_S")                               \
    NAME(LetterChEnglish, "CH") NAME(LetterLlEnglish, "LL")                                        \
    NAME(Nine, "NINE") NAME(Ten, "TEN") NAME(Fifteen, "FIFTEEN")                                   \
    NAME(ThreeSpanish, "THREE_S") NAME(FourSpanish, "FOUR_S") NAME(FiveSpanish, "FIVE_S")          \
    NAME(SixSpanish, "SIX_S") NAME(SevenSpanish, "SEVEN_S") NAME(EightSpanish, "EIGHT_S")          \
    NAME(NineSpanish, "NINE_S") NAME(TenSpanish, "TEN_S") NAME(FifteenSpanish, "FIFTEEN_S")        \
    NAME(EnglishSpanish, "ENGLISH_S") NAME(SpanishSpanish, "SPANISH_S")                            \
    NAME(HelpSpanish, "HELP_S") NAME(LevelSpanish, "LEVEL_S")                                      \
    NAME(Level, "LEVEL") NAME(WaitingWord, "WAITING")

#define KLD_KLDAF_RESOURCES(NAME) KLD_KLDAF_PROMPTS(NAME) KLD_KLDAF_MORE(NAME)

namespace kld::kldaf::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDAF_RESOURCES)

// The alphabets as the program presents them: A to Z, and for the Spanish one CH, LL and Ñ after Z.
inline QStringList englishLetters()
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QLatin1Char(c));
    return letters;
}

inline QStringList spanishLetters()
{
    return englishLetters() << QStringLiteral("CH") << QStringLiteral("LL") << QStringLiteral("Ñ");
}

// The recording of a letter: its name for the English alphabet, with "_S" for the Spanish one.
inline QString letterRecording(const QString &letter, bool englishAlphabet)
{
    return englishAlphabet ? letter : letter + QStringLiteral("_S");
}

// What the content check verifies: the listed names and every letter of both alphabets.
inline QStringList askedNames()
{
    QStringList names = listedNames();
    for (const QString &letter : englishLetters())
        names << letterRecording(letter, true);
    for (const QString &letter : spanishLetters())
        names << letterRecording(letter, false);
    return names;
}

} // namespace kld::kldaf::res
