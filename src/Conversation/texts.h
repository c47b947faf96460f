#pragma once
// The texts the conversation program shows, English beside Spanish, in one place.
#include "conversation_state.h"

#include <QString>

namespace kld::conversation {

// A text of the English interface (learner codes 1 and 2) and of the Spanish one (3 and 4).
struct Bilingual {
    const char *english;
    const char *spanish;
    QString forInterface() const { return QString::fromUtf8(spanishInterface() ? spanish : english); }
};

// The names of the languages of a lesson form's two rows (Infinitive(5) and Infinitive(1)).
struct LanguageNames {
    QString target; // the language studied
    QString other;  // the translation's language
};
// Empty names for a learner code outside 1 to 4.
LanguageNames rowLanguageNames(long learnerCode);

namespace texts {

inline constexpr const char *CourseName = "The Quorvin Method";

// The missing learner: nobody has logged on in the main program, or the learner's row is gone.
inline const QString NoLearner = QStringLiteral(
    "No learner has logged on.\r\n\r\nNingún alumno ha iniciado la sesión.");

// A level text that KLDRES does not hold.
QString resourceNotFound(const QString &name);
// A level text with a sentence of more words than the lesson forms have boxes: the program cannot go on.
QString sentenceBeyondTheBoxes(const QString &level, const QString &sentence);

// The hints of the help label LabMain.
inline constexpr Bilingual ClickWord{" Click ", " Da un clic a "};
inline constexpr Bilingual PreviousWord{"PREVIOUS", "PREVIO"};
inline constexpr Bilingual PreviousPhrase{"to return to previous sentence", "para volver a la oración previa"};
inline constexpr Bilingual CloseWord{"CLOSE", "CIERRA"};
inline constexpr Bilingual ClosePhrase{"to return to previous menu", "para regresar al menú previo"};
inline constexpr Bilingual PauseWord{"PAUSE", "PAUSA"};
inline constexpr Bilingual PausePhrase{"or press ENTER or SPACE BAR to stop", "o oprime ENTER o ESPACIO para pausar"};
inline constexpr Bilingual NextWord{"NEXT", "SIGUE"};
inline constexpr Bilingual NextPhrase{
    "or press ENTER or SPACE BAR to continue\r\n"
    "Click on a speaker to repeat the sentence\r\n"
    "Click on a word to hear its pronunciation",
    "o oprime ENTER o ESPACIO para continuar\r\n"
    "Da un clic a un altavoz para repetir la oración\r\n"
    "Da un clic a una palabra para oír su pronunciación"};
inline constexpr Bilingual HelpWord{"HELP", "AYUDA"};
inline constexpr Bilingual HelpPhrase{"to hear tips on using this section", "para información sobre esta sección"};
inline constexpr Bilingual LeavingAfterRecording{"Back to the menu when this recording ends.",
                                                 "De vuelta al menú al terminar esta grabación."};
inline constexpr Bilingual AllDone{"This was the last item!", "¡Esta fue la última oración!"};
inline constexpr Bilingual ListenCarefully{"Listen carefully!", "¡Escucha atentamente!"};
inline constexpr Bilingual HearWord{"Click to hear word.", "Da un clic para oír la palabra."};
inline constexpr Bilingual HearSentence{"Click to hear the sentence in ", "Da un clic para oír la oración en "};
inline constexpr Bilingual Spanish{"Spanish", "español"};
inline constexpr Bilingual English{"English", "inglés"};

// The menu's hints: the button's name, the joint, the key letter in double quotes, the text.
inline constexpr Bilingual MenuJoint{" - Click or type ", " - Da un clic o oprime la letra "};
struct MenuHint {
    Bilingual name;
    char englishKey;
    const char *englishText;
    char spanishKey;
    const char *spanishText;
};
// By button: 0 Practice, 1 Close, 2 Listen, 3 Test.
inline constexpr MenuHint MenuHints[4]{
    {{"Practice", "Practica"}, 'P', " to review and listen at your own pace.",
     'P', " para repasar y escuchar una oración a la vez."},
    {{"Close", "Cierra"}, 'Q', " to return to the main menu.", 'C', " para regresar al menú principal."},
    {{"Listen", "Escucha"}, 'L', " to listen hands-free.", 'E', " para escuchar sin usar las manos."},
    {{"Test", "Examen"}, 'T', " to review and take the test.", 'R', " para repasar y tomar el examen."},
};

// The header of the lesson forms: LabHeader(1) to LabHeader(4).
inline constexpr Bilingual MaximumLevel{"Maximum Level", "Nivel Máximo"};
inline constexpr Bilingual ActiveLevel{"Active Level", "Nivel Activo"};
inline constexpr Bilingual Sentence{"Sentence", "Oración"};
inline constexpr Bilingual Of{"of", "de"};

// The dictation test: its instruction names the language to write, by learner code 1 to 4.
inline constexpr const char *TestInstruction[] = {"Write the sentence in English.", "Write the sentence in Spanish.",
                                                  "Escribe la oración en español.", "Escribe la oración en inglés."};
inline constexpr Bilingual FunctionKeyHint{"Select Function Key (F1 to F8) and press it.",
                                           "Selecciona una tecla de función (F1 a F8) y oprímela."};
inline constexpr Bilingual EnterSentence{"Enter sentence in the spaces provided",
                                         "Escribe la oración en los espacios proveídos"};
inline constexpr Bilingual HearSentenceIn{"Click to hear sentence in ", "Da un clic para oír la oración en "};
// The test's button hints: the word, " Click here ", the explanation.
inline constexpr Bilingual ClickHere{" Click here ", " Da un clic aquí "};
inline constexpr Bilingual RepeatWord{"REPEAT -", "REPITE -"};
inline constexpr Bilingual RepeatPhrase{"or press SPACE BAR to repeat the sentence",
                                        "o oprime ESPACIO para repetir la oración"};
inline constexpr Bilingual RestartWord{"NEXT -", "SIGUE -"};
inline constexpr Bilingual RestartPhrase{"to restart from the beginning", "para empezar desde el principio"};
inline constexpr Bilingual TestCloseWord{"CLOSE -", "CIERRA -"};
inline constexpr Bilingual TestClosePhrase{"to return to the previous menu", "para regresar al menú previo"};
inline constexpr Bilingual TestHelpWord{"HELP -", "AYUDA -"};
inline constexpr Bilingual TestHelpPhrase{"to hear tips on using this section", "para oír consejos sobre esta sección"};

// The idle monitor's countdown ("56 Seconds Left" / "Quedan 56 Segundos") and its design text.
QString secondsLeft(int seconds);
inline constexpr const char *SecondsLeftDesign = "59 Seconds Left";

} // namespace texts

} // namespace kld::conversation
