#pragma once
// The alphabet program's texts, English beside Spanish, exactly as the program shows them.
#include <QString>

namespace kld::alphabet::texts {

struct Bilingual {
    const char *english;
    const char *spanish;
    // The Spanish text for learner codes 3 and 4, the English one for every other code.
    QString forCode(long code) const
    {
        return QString::fromUtf8(code == 3 || code == 4 ? spanish : english);
    }
};

inline constexpr char CourseTitle[] = "The Quorvin Method";
inline constexpr char RunningCaption[] = "KLDAPP";
inline constexpr char FinishedCaption[] = "Finished";
inline constexpr char MainProgram[] = "KLD.lge";
inline constexpr char AlphabetPlayer[] = "KLDAF.lge";

// The names of the learner codes 1 to 4 after the learner's name.
inline constexpr const char *LanguageNames[] = {"English", "Spanish As A Second Language", "Español",
                                                "Inglés Como Segunda Lengua"};

inline constexpr Bilingual PleaseWait{"Please wait . . .", "Favor de esperar . . ."};
inline constexpr Bilingual PleaseListen{"Please listen.", "Favor de escuchar."};
inline constexpr char TranslateCaption[] = "Translate";
inline constexpr char TranslateCaptionSpanish[] = "Traduce";
inline constexpr char ExtraHeading[] = "Extra";
inline constexpr char ConsonantsHeading[] = "Consonants";
inline constexpr char ConsonantsHeadingSpanish[] = "Consonantes";
inline constexpr Bilingual PromptPrefix{"Click ", "Da un clic "};

// The instruction line's prompts 0 to 4: name and text in each language. Prompt 4 has no Spanish
// name.
struct Prompt {
    Bilingual name;
    Bilingual text;
};
inline constexpr Prompt Prompts[] = {
    {{"Go - ", "Sigue - "}, {"or press ENTER or SPACE BAR to continue", "o oprime ENTER o ESPACIO para continuar"}},
    {{"Close - ", "Cierra - "}, {"to return to the main menu", "para volver al menú principal"}},
    {{"Help - ", "Ayuda - "}, {"to get help on using the Alphabet", "para oír instrucciones"}},
    {{"Pause - ", "Pausa - "}, {"or press ENTER or SPACE BAR to pause", "o oprime ENTER o ESPACIO para pausar"}},
    {{" ", ""}, {"to start again from the beginning", "para empezar otra vez desde el principio"}},
};

// The program's reports.
inline constexpr char NoLearner[] = "No learner has logged on.\r\n\r\nNingún alumno ha iniciado la sesión.";
inline constexpr char ProcedureGetConn[] = " Procedure: GetConn";
inline constexpr char PictureNotFound[] = " Not Found!  Please notify administrator";
inline constexpr char AtLocalRes[] = " at LocalRes on 3-3-22 ";
inline constexpr char ErrorFinding[] = "Error finding ";
inline constexpr char FileNotFound[] = "Can't continue because file was not found: ";

} // namespace kld::alphabet::texts
