#pragma once
// The recordings and pictures the word-drop game asks for by name: its one list, read by the game
// and by its content check (CMakeLists.txt). The pictures are kldwd.list's.
#include "platform/resources.h"

#define KLD_KLDWD_RESOURCES(NAME)                                   \
    /* Prompts, English and the Spanish interface's twin */          \
    NAME(OkLets, "$OKlets")                                          \
    NAME(OkLetsSpanish, "$OKlets_S")                                 \
    NAME(Level, "$Level")                                            \
    NAME(LevelSpanish, "$Level_S")                                   \
    NAME(Intro, "$WordDrop_Intro")                                   \
    NAME(IntroSpanish, "$WordDrop_Intro_S")                          \
    NAME(FirstWord, "$firstword")                                    \
    NAME(FirstWordSpanish, "$firstword_S")                           \
    NAME(NextWord, "$nextword")                                      \
    NAME(NextWordSpanish, "$nextword_S")                             \
    NAME(Incorrect, "$incorrect")                                    \
    NAME(IncorrectSpanish, "$incorrect_S")                           \
    NAME(Sorry, "$SORRY")                                            \
    NAME(SorrySpanish, "$SORRY_S")                                   \
    NAME(ThreeMistakes, "$3mistakes")                                \
    NAME(ThreeMistakesSpanish, "$3mistakes_S")                       \
    NAME(WellDone, "$WellDone")                                      \
    NAME(WellDoneSpanish, "$WellDone_S")                             \
    NAME(ClickNextLevel, "$ClickNextLevel")                          \
    NAME(ClickNextLevelSpanish, "$ClickNextLevel_S")                 \
    NAME(MaxLevelDone, "$MaxlevDone")                                \
    NAME(MaxLevelDoneSpanish, "$MaxlevDone_S")                       \
    NAME(Waiting, "$Waiting")                                        \
    NAME(WaitingSpanish, "$Waiting_S")                               \
    NAME(Inactive, "$inactive")                                      \
    NAME(InactiveSpanish, "$inactive_S")                             \
    /* Cues of one language only, and pauses */                      \
    NAME(Oops, "$Oops")                                              \
    NAME(Clicker, "$Clicker")                                        \
    NAME(Snore, "$Snore")                                            \
    NAME(Pause15, "$15MS")                                           \
    NAME(Pause45, "$45MS")                                           \
    /* Pictures: the centre logo, the thumbs, the pointer */         \
    NAME(CenterLogo, "KLD_Logo_Center")                              \
    NAME(ThumbUp, "Thumbup")                                         \
    NAME(ThumbsUp, "Thumbsup")                                       \
    NAME(SpeakerPointer, "Speaker")

namespace kld::worddrop::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDWD_RESOURCES)

// The themes' words and the pictures named after a theme.
inline constexpr const char *kThemes[] = {"Black", "Gray"};
inline constexpr const char SplashPrefix[] = "J_Splash_";
inline constexpr const char BackdropPrefix[] = "J_WordDrop_";
inline constexpr const char SpanishBackdropEnding[] = "_Other";
inline constexpr const char LogoPrefix[] = "J_Logo_";
inline constexpr const char *kButtons[] = {"BtnNo", "BtnPrevLevel", "BtnPrevMenu", "BtnNextLevel", "BtnHelp"};
// ShowNamedPic's names carry this ending.
inline constexpr const char PictureEnding[] = "_Pic";

// What the content check verifies: the listed names (the thumbs with their ending) and every name
// the code composes from a theme.
inline QStringList askedNames()
{
    QStringList names = listedNames();
    names.removeAll(QString::fromLatin1(ThumbUp));
    names.removeAll(QString::fromLatin1(ThumbsUp));
    names << QString::fromLatin1(ThumbUp) + QString::fromLatin1(PictureEnding)
          << QString::fromLatin1(ThumbsUp) + QString::fromLatin1(PictureEnding);
    for (const char *theme : kThemes) {
        const QString word = QString::fromLatin1(theme);
        names << QString::fromLatin1(SplashPrefix) + word << QString::fromLatin1(BackdropPrefix) + word
              << QString::fromLatin1(BackdropPrefix) + word + QString::fromLatin1(SpanishBackdropEnding)
              << QString::fromLatin1(LogoPrefix) + word;
        for (const char *button : kButtons)
            names << QString::fromLatin1(button) + QLatin1Char('_') + word;
    }
    return names;
}

} // namespace kld::worddrop::res
