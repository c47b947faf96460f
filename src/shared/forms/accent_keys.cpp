/*
 * Turns a letter and the mark typed after it into one Spanish letter: accentKeyOf names the key,
 * and applyAccentKey changes the end of the text through CreateAccent or CreateDieresis.
 */
#include "accent_keys.h"

namespace kld::forms::accents {

namespace {

const QString kApostrophe = QStringLiteral("'");

} // namespace

AccentKey accentKeyOf(QChar typed)
{
    switch (typed.unicode()) {
    case u'\'': return AccentKey::Apostrophe;
    case u'~': return AccentKey::Tilde;
    case u'*': return AccentKey::Asterisk;
    default: return AccentKey::None;
    }
}

std::optional<QString> CreateAccent(const QString &word, const QString &mark)
{
    if (word.isEmpty())
        return std::nullopt;
    static const QString plain = QStringLiteral("aeiouAEIOUnN");
    static const QString accented = QStringLiteral("áéíóúÁÉÍÓÚñÑ");
    // The two strings run in step: for "espan" the n is at index 10 of plain, and index 10 of
    // accented gives "españ".
    const qsizetype at = plain.indexOf(word.back());
    if (at >= 0)
        return word.chopped(1) + accented.at(at);
    return mark == kApostrophe ? word + mark : word;
}

QString CreateDieresis(const QString &word, const QString &mark)
{
    if (word.endsWith(u'u'))
        return word.chopped(1) + QStringLiteral("ü");
    if (word.endsWith(u'U'))
        return word.chopped(1) + QStringLiteral("Ü");
    return mark == kApostrophe ? word + mark : word;
}

// Both helpers are given "'" whichever key was typed, so a letter that takes no mark gets an
// apostrophe: Tilde on "sol" gives "sol'".
QString applyAccentKey(AccentKey key, const QString &text)
{
    switch (key) {
    case AccentKey::None: return text;
    case AccentKey::Asterisk: return CreateDieresis(text, kApostrophe);
    case AccentKey::Apostrophe:
    case AccentKey::Tilde: return CreateAccent(text, kApostrophe).value_or(text);
    }
    return text;
}

bool isSpanishLetter(QChar typed)
{
    static const QString letters = QStringLiteral("áéíóúñüÁÉÍÓÚÑÜ");
    return letters.contains(typed);
}

} // namespace kld::forms::accents
