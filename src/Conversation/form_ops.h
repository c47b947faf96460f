#pragma once
// The routines the conversation program's forms share: pictures out of the program's own resources
// and out of KLDRES, the note of a translation, the bilingual hints of the help label, the sentence
// rows and the header, and the mouse pointer placed on the button the learner is expected to press.
// Each is given the form it works on and reaches its controls by name (conversation_form.h,
// lesson_form.h), so a form that uses one carries the controls it names.
#include <QCursor>
#include <QString>

class QLabel;
class QWidget;

namespace kld::platform {
class RuntimeError;
}

namespace kld::conversation {

// A failure the form routine goes on past: its number and description in the system's message box,
// with the exclamation icon, titled with the course's name.
void ShowErrorBox(const platform::RuntimeError &e);

// The file the program's own pictures pass through: SRC/tmp/mytemp.
QString ownPictureFile();

// Writes the program's resource to path, only when no file is there.
void WriteResourceToFile(const QString &name, const QString &path);
// A button or icon picture of the program's own, through SRC/tmp/mytemp, then the pause "$5MS".
// A failure shows "Error n Loading name ..." in the message box, once for the same cause, and the
// control keeps its picture. When the temporary folder is refused (a link, another user's, open to
// others) or the program has no pictures at all, that one box shows and the program ends.
void LoadControlPicture(QLabel *control, const QString &name);
// For tests: every cause may show its box again.
void forgetShownPictureFailures();
// The background of the form by its Name, learner code and (the test) phase; the file is deleted
// afterwards. A missing picture leaves the previous one.
void LoadFormBackground(QWidget *form);
// Starts decoding the form's background on another thread, for LoadFormBackground to take when it
// comes to that picture: the form's first requests are served meanwhile.
void PrepareFormBackground(const QWidget *form);
// The background's name for a form, or an empty text for a form without one.
QString backgroundName(const QWidget *form);
// A picture asked of KLDRES into FormPic (target "FormPic") or IconImage (any other target, then made
// visible), then the pause "$150MS"; only when KLDRES wrote it. Errors reach the caller.
void LoadFormPicture(QWidget *form, const QString &name, const QString &target);

// The arrow picture of a note's kind ("LITER" or another) on the side of the learner code's notes:
// English notes (code 2) point with "Arrow_Lit"/"Arrow_Idiom", Spanish ones with their "_S" twins.
QString noteArrowPicture(const QString &kind, long learnerCode);

// The note of the current sentence (its English side for learner code 2, its Spanish side for 4) in
// LabIdiom with its arrow, when its text has 11 characters or more; then the pause "$150MS".
void ShowTranslationArrow(QWidget *form);

// The hints of LabMain.
void ShowButtonHint(QWidget *form, int index);
void ShowHearSentenceHint(QWidget *form, int row);
void ShowHearWordHint(QWidget *form, int index);
void ShowListenCarefully(QWidget *form);

// Header, rows and words.
void ShowLevelHeaders(QWidget *form, bool visible, bool sentenceHeadersOnly);
void SetUpFirstSentence(QWidget *form, const QString &mode);
void ShowSentenceControls(QWidget *form, const QString &mode);
void HideIconImage(QWidget *form);
void DisableWordControls(QWidget *form);
// Button 2 takes the role (its picture when withPicture) and its Tag.
void SetNextButton(QWidget *form, const QString &role, bool withPicture);

// Puts the pointer on the form: 0 to 3 the middle of BtnRestart(case), 4 the message box's first
// button, 5 the middle of BtnRestart(0), 6 the form's top-left corner, 7 level with BtnRestart(0) at
// 0.14 of the form's width; any other case, or a control the form lacks, the last point.
void PointToControl(QWidget *form, int pointerCase);

// The pointer icons made from the program's pictures "Pen" and "Speaker".
QCursor penCursor();
QCursor speakerCursor();

} // namespace kld::conversation
