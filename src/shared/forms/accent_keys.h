#pragma once
// The Spanish letters as the forms with word boxes take them: typed directly (a Spanish keyboard,
// a dead key), or made by a mark typed after the letter, as the drill teaches: "'" after a vowel
// gives its acute accent ("a" then "'" gives "á"), "~" after "n" gives "ñ", "*" after "u" gives "ü".
#include <QChar>
#include <QString>

#include <optional>

namespace kld::forms::accents {

// The accent keys: the apostrophe (taken only where Spanish is studied), the tilde and the asterisk.
enum class AccentKey { None, Apostrophe, Tilde, Asterisk };
AccentKey accentKeyOf(QChar typed);

// The accent keys' work on a word: after a vowel the acute accent ("a" gives "á", capitals too:
// "E" gives "É"), after "n" or "N" the tilde ("ñ", "Ñ"); after anything else the mark is added
// when it is "'". Nothing for an empty word (the box stays as it is).
std::optional<QString> CreateAccent(const QString &word, const QString &mark);
// "u" and "U" take the dieresis ("ü", "Ü"); after anything else the mark is added when it is "'".
QString CreateDieresis(const QString &word, const QString &mark);

// A box's text after the tilde or the asterisk (the apostrophe works as the tilde does).
QString applyAccentKey(AccentKey key, const QString &text);

// A letter of Spanish that plain letters lack: á é í ó ú ñ ü and their capitals.
bool isSpanishLetter(QChar typed);

} // namespace kld::forms::accents
