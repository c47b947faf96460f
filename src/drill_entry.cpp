// Answer entry: what the keyboard does on the drill. Enter checks the box, Esc leaves the drill,
// three typed marks accent the word, F1 to F8 add the Spanish letters and opening marks, F12
// repeats the last of them, and the arrows and Backspace move between the boxes at their edges.
// The form sees every key before the box that has the focus (its key preview); a key it drops
// never reaches the box.
#include "drill_form.h"

#include "drill_rules.h"
#include "shared/forms/steps.h"
#include "shared_state.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kld {

namespace {

// Key codes of the key preview.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kF1 = 112;
constexpr int kF9 = 120;
constexpr int kF12 = 123;
constexpr int kAlt = 4;

int keyDownCode(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Right: return kRight;
    case Qt::Key_F12: return kF12;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F11)
        return kF1 + (key - Qt::Key_F1);
    return 0;
}

// Shift 1, Ctrl 2, Alt 4 added together; Meta makes it no plain combination of those. AltGr is not
// Alt (the toolkit reports it apart).
int shiftState(Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state += 1;
    if (modifiers & Qt::ControlModifier)
        state += 2;
    if (modifiers & Qt::AltModifier)
        state += 4;
    if (modifiers & Qt::MetaModifier)
        state += 8;
    return state;
}

// The character a key types, as the key preview sees it: Return and the keypad's Enter alike.
int keyAscii(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return kEnter;
    if (event->key() == Qt::Key_Escape)
        return kEscape;
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0).unicode() : 0;
}

bool isAccentMark(const QString &text)
{
    return text == QLatin1String("'") || text == QLatin1String("~") || text == QLatin1String("*");
}

} // namespace

bool S1::handleWordKey(QKeyEvent *event)
{
    const forms::Step step(this);
    if (Form_KeyDown(keyDownCode(event), shiftState(event->modifiers())))
        return true;
    const int ascii = keyAscii(event);
    return ascii != 0 && Form_KeyPress(ascii);
}

// Keys that reach the form itself, when no box has the focus (a box's keys came through its filter
// and are passed on to the form only when the box leaves them).
void S1::keyPressEvent(QKeyEvent *event)
{
    if (wordIndexOf(QApplication::focusWidget()) == 0 && handleWordKey(event))
        return;
    QWidget::keyPressEvent(event);
}

// Characters composed by dead keys or an input method arrive as commits: they are typed like keys.
bool S1::handleInputMethod(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty())
        return false;
    if (state().DrillBusy)
        return true;
    if (isAccentMark(commit)) {
        const forms::Step step(this);
        return Form_KeyPress(commit.at(0).unicode());
    }
    return false;
}

bool S1::Form_KeyDown(int keyCode, int shift)
{
    auto &s = state();
    if (s.DrillBusy || shift == kAlt)
        return true;
    QLineEdit *active = box(s.ActiveWordIndex);
    switch (keyCode) {
    case kBackspace:
    case kLeft:
        if (active && active->cursorPosition() == 0 && !active->hasSelectedText() && s.ActiveWordIndex > 1) {
            focusBox(s.ActiveWordIndex - 1);
            return true;
        }
        return false;
    case kRight:
        if (active && active->cursorPosition() == active->text().size()) {
            if (s.ActiveWordIndex < LastWordBox)
                focusBox(s.ActiveWordIndex + 1);
            return true;
        }
        return false;
    case kF12:
        InsertSpecialCharacter(LastSpecialKey);
        return true;
    default:
        if (keyCode >= kF1 && keyCode <= kF9) {
            LastSpecialKey = keyCode - (kF1 - 1);
            InsertSpecialCharacter(LastSpecialKey);
            return true;
        }
        return false;
    }
}

bool S1::Form_KeyPress(int keyAscii)
{
    auto &s = state();
    if (s.DrillBusy)
        return true;
    if (keyAscii == kEnter) {
        // While a wrong answer is on display, Enter would only replay its prompts.
        if (Tag == QLatin1String(kErrorShown))
            return true;
        if (const int focused = wordIndexOf(QApplication::focusWidget()))
            s.ActiveWordIndex = focused;
        Word_Validate(s.ActiveWordIndex);
        return true;
    }
    if (keyAscii == kEscape) {
        close();   // waits until the running step has returned
        return false;
    }
    const QString mark{QChar(char16_t(keyAscii))};
    if (!isAccentMark(mark) || (mark == QLatin1String("'") && !s.IsSpanishStudied))
        return false;
    QLineEdit *active = box(s.ActiveWordIndex);
    if (!active || active->isReadOnly())
        return true;
    const QString text = active->text();
    if (mark == QLatin1String("*"))
        active->setText(CreateDieresis(text, QStringLiteral("'")));
    else
        active->setText(CreateAccent(text, QStringLiteral("'")));
    active->end(false);
    return true;
}

QString S1::CreateAccent(const QString &word, const QString &mark)
{
    return drill::CreateAccent(word, mark).value_or(word);
}

QString S1::CreateDieresis(const QString &word, const QString &mark)
{
    return drill::CreateDieresis(word, mark);
}

void S1::InsertSpecialCharacter(int number)
{
    auto &s = state();
    if (s.ActiveWordIndex == 0)
        s.ActiveWordIndex = 1;
    QLineEdit *target = box(s.ActiveWordIndex);
    if (!target || target->isReadOnly())
        return;
    if (const auto edit = drill::insertSpecialCharacter(target->text(), number, s.ActiveWordIndex, LastWordBox)) {
        target->setText(edit->text);
        target->setCursorPosition(edit->caret);
    }
}

void S1::Word_GotFocus(int index)
{
    auto &s = state();
    if (KeepFocusOnLastBox) {
        // The punctuation display holds the learner in the last box until the next Enter.
        focusBox(LastWordBox);
        if (QLineEdit *last = box(LastWordBox))
            last->end(false);
        return;
    }
    s.ActiveWordIndex = index;
    QLineEdit *target = box(index);
    if (target && !target->isHidden()) {
        target->setSelection(target->cursorPosition(), int(target->text().size()));
        // Back over the empty boxes just before this one, to the first of them.
        if (QLineEdit *before = box(index - 1); before && index > 1 && before->text().isEmpty())
            focusBox(index - 1);
    }
    Form_MouseMove();
}

} // namespace kld
