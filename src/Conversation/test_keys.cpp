// The test's keys. The form sees every key first: it lets letters (the Spanish ones too) and the
// sentence marks into the boxes and drops everything else, gives the Spanish letters and marks on F1
// to F8 (F12 repeats), on "~" and "*" after the letter as the drill does and, for learners of
// Spanish, on an apostrophe after the letter; Enter checks the box, the arrows
// and Backspace move between the boxes at their edges, Space outside a box replays the sentence, and
// Esc leaves the test. Nothing but Esc is taken while a recording plays; Esc then leaves once the
// recording has ended.
#include "test_form.h"

#include "platform/form_timer.h"
#include "shared/forms/accent_keys.h"
#include "shared/forms/keys.h"
#include "shared/forms/steps.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kld::conversation {

namespace keys = forms::keys;

namespace {

const QString kMoveBack = QStringLiteral("MoveBack");

} // namespace

bool Test::Form_KeyDown(QKeyEvent *event)
{
    const forms::Step step(this);
    const int shift = keys::shiftState(event->modifiers());
    if (shift == keys::AltAlone)
        return true;
    if (KeyDown(keys::keyDownCode(event), shift))
        return true;
    const int character = keys::typedCharacter(event);
    if (character == 0)
        return state().Busy; // Tab, Delete, Home and the like: only while nothing plays
    return KeyPress(character);
}

bool Test::KeyDown(int keyCode, int shift)
{
    auto &s = state();
    if (s.Busy || shift == keys::AltAlone)
        return keyCode != 0;
    QLineEdit *box = word(CurrentBox);
    switch (keyCode) {
    case keys::Backspace:
    case keys::Left:
        EndMarkWrong = false;
        forms::letEventsRun(this);
        if (!box)
            return false;
        if (keyCode == keys::Backspace) {
            if (box->text().isEmpty() && box->cursorPosition() == 0) {
                // Two Backspaces in an empty box go back one box.
                if (s.MessageText == kMoveBack) {
                    if (CurrentBox > 1) {
                        QLineEdit *previous = word(CurrentBox - 1);
                        previous->setFocus(Qt::OtherFocusReason);
                        previous->end(false);
                    }
                    s.MessageText.clear();
                } else {
                    s.MessageText = kMoveBack;
                }
            }
            return false;
        }
        if (box->cursorPosition() == 0 && CurrentBox > 1) {
            word(CurrentBox - 1)->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    case keys::Right:
        if (box && box->cursorPosition() == box->text().size()) {
            // Never past the last box, whatever the sentence's word count.
            if (QLineEdit *next = word(CurrentBox + 1); next && CurrentBox < WordCount)
                next->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    default:
        break;
    }
    if (keyCode >= keys::F1 && keyCode <= keys::F12) {
        const int functionKey = keyCode - keys::F1 + 1;
        if (functionKey <= 9 || functionKey == 12)
            InsertSpecialCharacter(functionKey);
        return true;
    }
    return false;
}

bool Test::KeyPress(int character)
{
    auto &s = state();
    const TypedCharacter kind = classifyTypedCharacter(QChar(char16_t(character)));
    if (kind == TypedCharacter::Escape) {
        askToLeave(s.Busy);
        return true;
    }
    if (SkipLevelNumber) {
        // A wrong answer is on show: only Enter and Backspace count; the locked boxes take nothing.
        if (character != keys::EnterCharacter && character != keys::BackspaceCharacter)
            return false;
    } else if (s.Busy) {
        return true;
    }
    const int focused = wordIndexOf(QApplication::focusWidget());
    switch (kind) {
    case TypedCharacter::Escape:
        return true;
    case TypedCharacter::PassOn:
        return false;
    case TypedCharacter::Enter:
        if (focused) {
            CurrentBox = focused;
            Word_Validate(CurrentBox);
        }
        return true;
    case TypedCharacter::Space:
        if (!focused)
            BtnRestart_Click(0);
        return true;
    case TypedCharacter::Apostrophe:
        if (!s.SpanishStudied)
            return false;
        if (QLineEdit *box = word(CurrentBox); box && !box->isReadOnly()) {
            box->setText(CreateDiacritical(box->text(), QStringLiteral("'")));
            box->end(false);
        }
        return true;
    case TypedCharacter::AccentKey:
        if (QLineEdit *box = word(CurrentBox); box && !box->isReadOnly()) {
            box->setText(forms::accents::applyAccentKey(forms::accents::accentKeyOf(QChar(char16_t(character))),
                                                        box->text()));
            box->end(false);
        }
        return true;
    case TypedCharacter::OpeningMark:
        insertCharacter(QString(QChar(char16_t(character))));
        return true;
    case TypedCharacter::Discard:
        return true;
    }
    return true;
}

// A letter composed by a dead key or an input method is typed like a key: the same filter applies.
bool Test::inputMethodCommit(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty())
        return false;
    const forms::Step step(this);
    if (state().Busy)
        return true;
    if (commit.size() != 1) {
        for (const QChar c : commit) {
            if (classifyTypedCharacter(c) != TypedCharacter::PassOn)
                return true;
        }
        return false;
    }
    return KeyPress(commit.at(0).unicode());
}

void Test::InsertSpecialCharacter(int functionKey)
{
    insertCharacter(m_specialKeys.characterFor(functionKey));
}

void Test::insertCharacter(const QString &character)
{
    const int box = CurrentBox == 0 ? 1 : CurrentBox;
    QLineEdit *target = word(box);
    if (!target || target->isReadOnly())
        return;
    if (const auto edit = insertSpecialCharacter(target->text(), character, box, WordCount, MarkMismatch)) {
        target->setText(edit->text);
        target->setCursorPosition(edit->caret);
    }
}

} // namespace kld::conversation
