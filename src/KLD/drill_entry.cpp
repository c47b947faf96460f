// Answer entry: what the keyboard does on the drill. Enter checks the box, Esc leaves the drill (at
// the end of the recording playing, if one plays), three typed marks accent the word, F1 to F8 add
// the Spanish letters and opening marks, F12 repeats the last of them, and the arrows and Backspace move between the boxes at their edges.
// The form sees every key before the box that has the focus (its key preview); a key it drops
// never reaches the box.
#include "drill_form.h"

#include "drill_rules.h"
#include "shared/forms/keys.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "texts.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kld {

namespace {

using forms::keys::AltAlone;
using forms::keys::keyDownCode;
using forms::keys::shiftState;
using forms::keys::typedCharacter;
constexpr int kBackspace = forms::keys::Backspace;
constexpr int kEnter = forms::keys::EnterCharacter;
constexpr int kEscape = forms::keys::EscapeCharacter;
constexpr int kLeft = forms::keys::Left;
constexpr int kRight = forms::keys::Right;
constexpr int kF1 = forms::keys::F1;
constexpr int kF9 = forms::keys::F9;
constexpr int kF12 = forms::keys::F12;

} // namespace

bool S1::handleWordKey(QKeyEvent *event)
{
    const forms::Step step(this);
    const int ascii = typedCharacter(event);
    // Esc leaves the drill whatever it is doing, not even dropped while a sentence is spoken; the
    // key-down side would drop it while busy.
    if (ascii == kEscape)
        return Form_KeyPress(kEscape);
    if (Form_KeyDown(keyDownCode(event), shiftState(event->modifiers())))
        return true;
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
    if (commit.size() == 1 && forms::accents::accentKeyOf(commit.at(0)) != forms::accents::AccentKey::None) {
        const forms::Step step(this);
        return Form_KeyPress(commit.at(0).unicode());
    }
    return false;
}

bool S1::Form_KeyDown(int keyCode, int shift)
{
    auto &s = state();
    if (s.DrillBusy || shift == AltAlone)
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
    if (keyAscii == kEscape) {
        // During a recording the drill closes once it has ended (the close waits for the running
        // step, which stops there); the help line says so meanwhile.
        if (s.DrillBusy) {
            LabMain->setText(texts::LeavingAfterRecording.forCode(s.LearnerCode));
            LabMain->show();
        }
        close();
        return false;
    }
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
    using forms::accents::AccentKey;
    const AccentKey key = forms::accents::accentKeyOf(QChar(char16_t(keyAscii)));
    if (key == AccentKey::None || (key == AccentKey::Apostrophe && !s.IsSpanishStudied))
        return false;
    QLineEdit *active = box(s.ActiveWordIndex);
    if (!active || active->isReadOnly())
        return true;
    active->setText(forms::accents::applyAccentKey(key, active->text()));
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
