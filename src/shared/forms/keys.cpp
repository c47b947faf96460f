/*
 * Translates Qt key events into plain integers through three independent functions that keep no
 * state; 0 means no listed key, no modifier or no character.
 */
#include "keys.h"

#include <QKeyEvent>
#include <QString>

namespace kld::forms::keys {

int keyDownCode(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace: return Backspace;
    case Qt::Key_Left: return Left;
    case Qt::Key_Right: return Right;
    default: break;
    }
    // Qt numbers F1 to F12 consecutively, so the offset carries over: F9 gives 112 + 8 = 120.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return F1 + (key - Qt::Key_F1);
    return 0;
}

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

int typedCharacter(const QKeyEvent *event)
{
    // These keys are settled before the text is read, because theirs is a control character, which
    // isPrint() rejects below.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EnterCharacter;
    case Qt::Key_Escape:
        return EscapeCharacter;
    case Qt::Key_Backspace:
        return BackspaceCharacter;
    default:
        break;
    }
    const QString text = event->text();
    // A space counts as printable; empty text, or a character needing two UTF-16 units, gives 0.
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0).unicode() : 0;
}

} // namespace kld::forms::keys
