#pragma once
// The uninstaller's texts, English beside Spanish. Learner codes 3 and 4 have the Spanish interface.
#include "course_removal.h"

#include <QString>
#include <QStringList>

namespace kld::remover::texts {

struct Bilingual {
    const char *english;
    const char *spanish;
    QString in(bool spanish) const { return QString::fromUtf8(spanish ? this->spanish : english); }
};

// The form Uninstall.
inline constexpr Bilingual Instruction{
    "If you wish to permanently uninstall the App from this computer, click Uninstall.",
    "Para eliminar El Método Quorvin de esta computadora, hacer un clic a Continuar."};
inline constexpr Bilingual Note{
    "NOTE:  If you wish to reinstall the App later, you will have to download it again.",
    "NOTA:  Si desea reinstalar la aplicación luego, tendrá que descargarla otra vez."};
inline constexpr Bilingual UninstallButton{"Uninstall", "Continuar"};
inline constexpr Bilingual ExitButton{"Exit", "Cierra"};

// The question and the report.
inline constexpr Bilingual Question{
    "Are you sure you want to uninstall The Quorvin Method from this computer?",
    "¿Está seguro(a) de que quiere eliminar El Método Quorvin de esta computadora?"};
inline constexpr Bilingual Removed{"The Program was successfully uninstalled.",
                                   "El programa ha sido eliminado de esta computadora."};

// The list of what goes, above it on the form: the whole folder, or the course's files in it.
inline constexpr Bilingual ListHeading{"This folder will be removed with everything in it:",
                                       "Se eliminará esta carpeta con todo lo que contiene:"};
inline constexpr Bilingual ListHeadingOthersKept{
    "The course's files will be removed from this folder; what is not the course's is left in place:",
    "Se eliminarán de esta carpeta los archivos del curso; lo que no es del curso se deja en su lugar:"};

// Whether the form and its list are Spanish for the administrator's learner code.
inline bool spanishInterface(long learnerCode)
{
    return learnerCode > 2;
}

// Whether the question and the reports are Spanish for the administrator's learner code.
inline bool spanishMessages(long learnerCode)
{
    return learnerCode > 3;
}

// "1 file", "2 files"; "1 archivo", "2 archivos".
QString fileCount(int files, bool spanish);

// The lines of the list: the folder with the number of files in it, then each entry right inside it.
QStringList planList(const RemovalPlan &plan, bool spanish);

// Why a folder is not removed, as the end of "... because ...".
QString refusalReason(Refusal refusal, bool spanish);

// The message when a check refuses the folder: nothing was removed, and why.
QString refusedMessage(const QString &folder, const QList<Refusal> &refusals, bool spanish);

// The message while another program of the course is open: nothing was removed.
QString courseOpenMessage(bool spanish);

// The report when something of the course's stayed: how many entries, and the first of them.
QString incompleteMessage(const QStringList &left, bool spanish);

// The report when the course's own are gone and what was not the course's stays, with the folder:
// how many entries stayed, and the first of them.
QString othersKeptMessage(const QStringList &kept, bool spanish);

// A path as the message box shows it: a "?" in it would make any message a question.
QString shownPath(const QString &path);

} // namespace kld::remover::texts
