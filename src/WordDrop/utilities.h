#pragma once
// Small services of the word-drop game's forms: the message box, the form and window tests, the
// centring offsets and the pointer.
#include <QPoint>
#include <QString>

class QWidget;

namespace kld::worddrop {

// The start routine: applies the developers' log setting and loads the game form, which reads the
// learner and starts the game (or ends the program when it cannot). Returns the form while it is
// loaded.
QWidget *Main();

// A modal message box titled "The Quorvin Method", by style:
//   1    OK and Cancel, question icon, Cancel the default    the text and three blanks; true for OK
//   36   Yes and No, question icon                           the text and three blanks; true for Yes
//   292  Yes and No, question icon, No the default           the text and three blanks; true for Yes
//   16   OK, critical icon                                    the text; false
//   else OK, exclamation icon                                 the text; false
// Esc answers as Cancel (or No). Once the program is ending no box shows, and the answer is false.
bool ShowMessage(const QString &text, int style);

bool IsFormLoaded(const QString &formName);
// True when a window with this caption exists, of any program (this one's included).
bool IsWindowOpen(const QString &caption);

// The offsets, in twips, that centre a window of that size (twips) on the screen; halves round to
// the even twip.
void CenterOnScreen(int &left, int &top, int width, int height);

// Puts the mouse pointer on a point that the game names as it falls on a 1024 x 768 screen, where
// the game form stood at (8, 80): the same point of the form wherever it stands now. (0, 0) is the
// screen's own corner.
void MoveMousePointer(const QWidget *form, int x, int y);
// The form's point for such a screen point.
QPoint formPointOf(int x, int y);

} // namespace kld::worddrop
