#pragma once
// The texts the word-drop game shows, English beside Spanish, kept as the game has always shown
// them (blanks included).
#include <QString>

namespace kld::worddrop::texts {

struct Bilingual {
    const char *english;
    const char *spanish;
    QString pick(bool englishInterface) const
    {
        return QString::fromUtf8(englishInterface ? english : spanish);
    }
};

// Message boxes.
inline constexpr char BoxTitle[] = "The Quorvin Method";
inline constexpr char ConnectionProblem[] = "Connection problem.  File not found.";
inline constexpr char NoLearner[] = " can't continue because user information was not found.   ";
inline constexpr char LearnerNotFound[] = " not found.    ";
inline constexpr char WantToQuitEnglish[] = "Do you want to quit?    ";
inline constexpr char WantToQuitSpanish[] = "¿Quieres Cerrar?       ";
inline constexpr char ErrorFinding[] = "Error finding ";
inline constexpr char ErrorAtPlayWave[] = "Error at Playwave: ";
inline constexpr char AddedToList[] = " was added to the list.";

// The developers' logs on the desktop.
inline constexpr char RecordingLog[] = "WD_WAV Missing.txt";
inline constexpr char PictureLog[] = "LetterDrop.txt";
inline constexpr char PictureLogHeader[] = "Missing Files as of ";

// The header of the game screen.
inline constexpr Bilingual LevelCaption{"Level", "Nivel"};
inline constexpr Bilingual WordCaption{"Word", "Palabra"};
inline constexpr Bilingual OfCaption{"of", "de"};

// The names of the picture buttons Cmd(0) to Cmd(3), shown as their tips.
inline constexpr Bilingual ButtonNames[] = {
    {"Previous Level", "Nivel Previo"},
    {"Done", "Termina"},
    {"Next Level", "Próximo Nivel"},
    {"Help", "Ayuda"},
};

// The footer line of the game screen.
inline constexpr Bilingual Footer{"Drag the matching word onto the picture.",
                                  "Arrastra la palabra correcta al dibujo."};

// The course's language by learner code 1 to 4.
inline constexpr const char *LanguageNames[] = {"English", "Spanish as a Second Language", "Español",
                                                "Inglés como Segunda Lengua"};

// The idle monitor's countdown: "59 Seconds Left", "Quedan 59 Segundos".
inline constexpr char MonitorCaption[] = "Timer Monitor";
inline constexpr char MonitorDesignText[] = "60 Seconds Left";
inline constexpr char SecondsLeft[] = " Seconds Left";
inline constexpr char Quedan[] = "Quedan ";
inline constexpr char Segundos[] = " Segundos";

} // namespace kld::worddrop::texts
