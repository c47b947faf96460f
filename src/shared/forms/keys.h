#pragma once
// The keys of the forms that take typed answers, as their key handlers see them: a key-down code
// (Backspace, the arrows, the function keys), the shift state (Shift 1, Ctrl 2, Alt 4 added up) and
// the character a key types. Return and the keypad's Enter type the same character; a mark or letter
// counts by the text the key produces under the learner's keyboard layout, not by the key's place.
#include <Qt>

class QKeyEvent;

namespace kld::forms::keys {

// Key-down codes.
inline constexpr int Backspace = 8;
inline constexpr int Left = 37;
inline constexpr int Right = 39;
inline constexpr int F1 = 112;
inline constexpr int F9 = 120;
inline constexpr int F12 = 123;

// Typed characters without a printable form.
inline constexpr int BackspaceCharacter = 8;
inline constexpr int EnterCharacter = 13;
inline constexpr int EscapeCharacter = 27;

// The shift state of Alt held alone.
inline constexpr int AltAlone = 4;

// The key-down code of a key (one of the codes above, F1 + n for F(n+1)), 0 for any other key.
int keyDownCode(const QKeyEvent *event);

// Shift 1, Ctrl 2, Alt 4 added together; Meta adds 8, so that no Meta combination reads as one of
// those. AltGr is not Alt: the toolkit reports it apart.
int shiftState(Qt::KeyboardModifiers modifiers);

// The character a key types: Enter for Return and the keypad's Enter, Escape, Backspace, or the one
// printable character of the key's text; 0 for a key that types nothing (Tab, the arrows, F-keys).
int typedCharacter(const QKeyEvent *event);

} // namespace kld::forms::keys
