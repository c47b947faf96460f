/*
 * Keeps the wording of the main program in one place: a Bilingual holds an English and a Spanish
 * version, and forCode picks one by the learner code when the text is needed. Texts without such a
 * choice are plain strings. Markers such as %1 stay in the text until the caller fills them with
 * arg, so both versions must carry the same ones. Prompts use the same pair for the names of
 * recordings, not for words to show.
 */
#pragma once
// The texts the main program shows and the prompts it speaks, English beside Spanish.
#include "kld_resources.h"

#include <QString>

namespace kld::texts {

// The learner code sets the interface and the course together: codes 1 and 2 read English texts, 3
// and 4 Spanish ones, although 2 studies Spanish and 4 English. Code 0, the shared state's
// starting value, also gets English. So Password.forCode(2) is "Password" and Password.forCode(3)
// is "Contraseña".
struct Bilingual {
    // Both members are bare pointers to UTF-8 text that forCode decodes on each call, so they must
    // point at literals or other storage that lasts as long as the pair is used.
    const char *english;
    const char *spanish;
    // English for learner codes below 3.
    QString forCode(long code) const { return QString::fromUtf8(code < 3 ? english : spanish); }
};

// Start-up refuses a second copy of the program with both languages at once.
inline const QString Refusal = QStringLiteral(
    "There was a problem loading The Quorvin Method or the program is already open.\r\n\r\n"
    "Hubo un problema con la operación de El Método Quorvin o el programa ya está abierto.");

// Esc while the drill speaks: it closes when the recording ends.
inline constexpr Bilingual LeavingAfterRecording{"The drill closes when this recording ends.",
                                                 "El ejercicio se cierra al terminar esta grabación."};

// The logon screen and its lesson choice.
inline constexpr Bilingual Name{"Name", "Nombre"};
inline constexpr Bilingual Password{"Password", "Contraseña"};
inline constexpr Bilingual Cancel{"Cancel", "Cancelar"};
inline constexpr Bilingual EnterPassword{"Enter Password", "Escriba La Contraseña"};
inline constexpr Bilingual SelectLesson{"Select Lesson", "Seleccionar Lección"};
inline constexpr Bilingual Select{"Select", "Seleccionar"};
inline constexpr Bilingual Start{"Start", "Comenzar"};
inline constexpr Bilingual Conversation{"Conversation", "Conversación"};
inline constexpr Bilingual Alphabet{"Alphabet", "Alfabeto"};
inline constexpr Bilingual QuitQuestion{"Do you want to quit The Quorvin Method?",
                                        "¿Quieres cerrar El Método Quorvin?"};
inline constexpr Bilingual PrintCertificate{"Do you want to print the certificate?",
                                            "¿Desea imprimir el certificado?"};
inline constexpr Bilingual StartAgain{
    "Conversation part has been completed.  Do you want to start again from the beginning?",
    "La parte de Conversación se ha completado. ¿Quiere empezar desde el principio otra vez?"};
inline constexpr Bilingual StartProgramAgain{"You will have to start the program again.",
                                             "Tendrá que abrir el programa de nuevo."};
// %1: what went wrong.
inline constexpr Bilingual ResetFailed{
    "Your progress could not be reset, so the course stays as it was.\r\n\r\n%1",
    "No se pudo reiniciar tu progreso, así que el curso queda como estaba.\r\n\r\n%1"};
// Says nothing about progress, unlike CertificateDidNotOpen, which states that it is saved and so
// fits only after a successful save.
inline constexpr Bilingual CertificateNotShown{
    "The certificate could not be shown. Please try again later.",
    "No se pudo mostrar el certificado. Por favor, inténtalo más tarde."};

// The verb drill.
inline constexpr const char *OneWordPerBox = "Solo se permite una palabra en cada casilla.";   // Spanish interface only
inline constexpr Bilingual ProgressNotSaved{
    "Your progress could not be saved: the learner's record was not found.",
    "No se pudo guardar tu progreso: no se encontró el registro del alumno."};
inline constexpr Bilingual CertificateDidNotOpen{"The certificate did not open. Your progress is saved.",
                                                 "El certificado no se abrió. Tu progreso está guardado."};

// The user administration. Its level caption, its "Select User" caption and its error reports are
// English only.
inline constexpr Bilingual DeleteButton{"Delete", "Borrar"};
inline constexpr Bilingual AddUserButton{"Add User", "Agregar Usuario"};
inline constexpr Bilingual DoneButton{"Done", "Cerrar"};
inline constexpr Bilingual UserNameLabel{"User Name", "Nombre"};
inline constexpr Bilingual PasswordLabel{"Password", "Contraseña"};
inline constexpr Bilingual AdministratorLabel{"Administrator", "Administrador"};
inline constexpr Bilingual LanguageLabel{"Language", "Idioma"};
inline constexpr Bilingual MaxTenseLabel{"Max Tense/Mood", "Tiempo Máximo"};
inline constexpr Bilingual LastUser{"Last User", "Último Usuario"};
// More than a caption: UserInfoSet compares the Administrator box with both spellings and grants
// the right on an exact match only. The entries offered there must therefore be these very texts;
// "Si" without its accent counts as no.
inline constexpr Bilingual Yes{"Yes", "Sí"};
// The same word serves both languages, so there is no pair. Its wording decides nothing in
// UserInfoSet, where any text other than the two yes entries means no administrator.
inline constexpr const char *No = "No";
inline const QString SelectUser = QStringLiteral("Select User");
inline const QString LevelCaption = QStringLiteral("Level No");
// A start level raised on the form: the save keeps the level in force.
inline QString startLevelNotRaised(int levelInForce, long code)
{
    // With level 3 in force and 5 typed, requestedLevel puts 3 back in the box and shows this text
    // with 3 in it. A lower entry, such as 2, passes without a message.
    return code < 3 ? QStringLiteral("A start level can be lowered here, not raised: Level No stays at %1.")
                          .arg(levelInForce)
                    : QStringLiteral("Aquí el nivel de inicio se puede bajar, no subir: se queda en %1.")
                          .arg(levelInForce);
}
inline const QString LanguageListProblem = QStringLiteral("Language List Problem");
// The learner codes 1 to 4 as the user list names them.
inline constexpr const char *UserListLanguages[] = {"English", "Spanish as a Second Language", "Español",
                                                    "Inglés Como Segunda Lengua"};
inline constexpr Bilingual AddUserQuestion{
    "If you continue,  a new user will be added.\r\n\r\nNOTE: you will have to restart the program."
    "\r\n\r\nDo you want to continue?",
    "Si continúas,  se agregará otro usuario.\r\n\r\nAVISO: Se tendrá que abrir el programa de nuevo."
    "\r\n\r\n¿Quieres continuar?"};
// %1: the user's full name.
inline constexpr Bilingual DeleteQuestion{
    "If you continue, %1's record will be deleted.\r\n\r\nDo you want to continue?",
    "Si continúas,  el registro de %1 será eliminado.\r\n\r\n¿Quieres continuar?"};
// Here the lone administrator is certain; DeleteNotChecked covers the case in which that could not
// be checked.
inline constexpr Bilingual DeleteRefused{
    "Access Denied:  %1 cannot be deleted at this time because The Quorvin Method requires that there be "
    "at least one administrator.",
    "ATENCIÓN:  %1 no se puede eliminar porque El Método Quorvin requiere que haya por lo menos un "
    "administrador."};
// %1: the user's full name; %2: what went wrong.
inline constexpr Bilingual DeleteNotChecked{
    "%1 cannot be deleted now: the course could not check that another administrator remains.\r\n\r\n%2",
    "%1 no se puede eliminar ahora: el curso no pudo comprobar que quede otro administrador.\r\n\r\n%2"};
// Shown when a save would take the right from an administrator while CountAdmins gives less than
// 2. For %1 UserInfoSet passes the stored full name, not the one in the box, which may have been
// changed in the same edit.
inline constexpr Bilingual DemoteRefused{
    "Access Denied:  %1 cannot stop being an administrator because The Quorvin Method requires that "
    "there be at least one administrator.",
    "ATENCIÓN:  %1 no puede dejar de ser administrador porque El Método Quorvin requiere que haya por lo "
    "menos un administrador."};
inline constexpr Bilingual SaveQuestion{"Do you wish to save your changes?", "¿Desea guardar los cambios?"};
// UserInfoSet asks this before it adds the row, with the name as ProperName returned it for %1, so
// a no leaves the table as it was.
inline constexpr Bilingual NewUserQuestion{
    "If you continue, %1 will be added to the list and program will close.\r\n\r\nDo you want to continue?",
    "Si continúas, %1 será añadido a la lista y el programa se cerrará.\r\n\r\n¿Quieres continuar?"};
// An empty tense stops the save before the Users table is read, and the focus then goes to the
// tense box.
inline const QString TenseMissing = QStringLiteral("Can't continue without Current User Tense.");
// %1: the name in capitals.
inline constexpr Bilingual NameExists{
    "The name \"%1\" already exists.      \r\n\r\nPlease modify it or press ESC key to cancel.",
    "El nombre \"%1\" ya existe.      \r\n\r\nFavor de modificarlo o oprimir  ESC para cancelar."};
// In UserInfoSet this answers a new user whose password is blank or only spaces; the name has
// passed its own check by then. For an existing user a blank password is no error and keeps the
// stored one.
inline constexpr Bilingual RecordIncomplete{
    "This record is incomplete: every user needs a first and a last name and a password. Nothing was saved.",
    "Este registro está incompleto: cada usuario necesita nombre, apellido y contraseña. No se guardó nada."};
// Follows the error's own text and a blank line when UserInfoSet catches a run-time error, so it
// has to read well as a second paragraph.
inline constexpr Bilingual NothingSaved{"Nothing was saved.", "No se guardó nada."};
inline constexpr Bilingual AdministratorsOnly{
    "Only an administrator who has logged on can manage the users.",
    "Solo un administrador que haya iniciado sesión puede administrar a los usuarios."};

// The first-run set-up. Its instructions and field messages are bilingual at once, its Esc
// question English only.
inline const QString SetupInstructions = QStringLiteral(
    "        INSTRUCTIONS / INSTRUCCIONES\r\n\r\n"
    "1. Select Language you wish to learn.\r\n"
    "2. Enter first name and last name.\r\n"
    "3. Enter Password (4 or more characters)\r\n\r\n"
    "                                   Español\r\n"
    "1. Seleccionar idioma que desea aprender.\r\n"
    "2. Escriba nombre y apellido.\r\n"
    "3. Escriba contraseña (4 letras o más.)");
inline const QString SetupLanguageMissing = QStringLiteral(
    "Please Select Language You Wish To Learn.\r\n\r\nSeleccionar El Idioma Que Desea Aprender.");
inline const QString SetupNameRefused = QStringLiteral(
    "Enter Capitalized First Name and Last Name.\r\n\r\nEscriba Nombre y Apellido con letras mayúsculas.");
// The minimum of 4 also stands in step 3 of SetupInstructions, so the two have to change together.
inline const QString SetupPasswordRefused = QStringLiteral(
    "Password Requires At Least 4 Characters Without Spaces.\r\n\r\n"
    "La Contraseña Requiere Por Lo Menos 4 Letras Sin Espacios.");
inline const QString SetupQuitQuestion = QStringLiteral("Do you want to quit program now?");
// Unlike its neighbours this one is a pair, so the chosen code has to be known when it is asked;
// code 0 would bring up the English.
inline constexpr Bilingual SetupConfirm{"Continue with installation of \"The Quorvin Method\"?",
                                        "¿Continuar con la instalación de \"El Método Quorvin\"?"};
inline const QString SetupAlreadyInstalled = QStringLiteral("The Quorvin Method has already been installed");
inline const QString SetupFailed = QStringLiteral("There was a problem Installing The Quorvin Method.");
inline const QString SetupDone = QStringLiteral("The Quorvin Method Has Been Installed.");
inline const QString SetupLanguageCaption = QStringLiteral("Language");

// Prompts: the recording for learner codes 1 and 2, and its "_S" twin for 3 and 4.
using Prompt = Bilingual;

// The names come from the program's one list of resources (kld_resources.h).
inline constexpr Prompt PromptEnterPassword{res::EnterPassword, res::EnterPasswordSpanish};
// The English recording comes first and its Spanish twin second. Both have the same type, so a
// swapped pair still compiles and gives each learner the other language.
inline constexpr Prompt PromptIfYourName{res::IfYourName, res::IfYourNameSpanish};
inline constexpr Prompt PromptWaiting{res::Waiting, res::WaitingSpanish};
inline constexpr Prompt PromptInactive{res::Inactive, res::InactiveSpanish};
inline constexpr Prompt PromptIncorrectPassword{res::IncorrectPassword, res::IncorrectPasswordSpanish};
inline constexpr Prompt PromptThankyou{res::ThankYou, res::ThankYouSpanish};
inline constexpr Prompt PromptGoodbye{res::Goodbye, res::GoodbyeSpanish};
inline constexpr Prompt PromptSetUserName{res::SetUserName, res::SetUserNameSpanish};
inline constexpr Prompt PromptSetPassword{res::SetPassword, res::SetPasswordSpanish};
inline constexpr Prompt PromptSetAdmin{res::SetAdmin, res::SetAdminSpanish};
inline constexpr Prompt PromptSetLanguage{res::SetLanguage, res::SetLanguageSpanish};
inline constexpr Prompt PromptMaxTense{res::MaxTense, res::MaxTenseSpanish};
inline constexpr Prompt PromptToInstall{res::ToInstall, res::ToInstallSpanish};

} // namespace kld::texts
