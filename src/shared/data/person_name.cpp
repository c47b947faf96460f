/*
 * Walks the name once by code point and returns the first problem it meets, which a second
 * function turns into a sentence. The exact length is judged last, so a slightly long name that
 * also holds a forbidden character is reported for the character.
 */
#include "person_name.h"

namespace kld::data {

namespace {

// Unicode classes these as format characters, which isControl does not cover, so they are listed
// by value.
bool isDirectionControl(char32_t c)
{
    return c == 0x061C                       // Arabic letter mark
        || c == 0x200E || c == 0x200F        // left-to-right and right-to-left marks
        || (c >= 0x202A && c <= 0x202E)      // embeddings and overrides
        || (c >= 0x2066 && c <= 0x2069);     // isolates
}

// Valid surrogate pairs are joined before this is called, so a surrogate seen here is a broken
// half.
bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate
        || QChar::isNonCharacter(c);
}

} // namespace

PersonNameProblem personNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return PersonNameProblem::Empty;
    // Counted before converting: a huge text is refused without copying it.
    if (name.size() > 2 * kMaxPersonNameLength)
        return PersonNameProblem::TooLong;
    // A code point takes at most two UTF-16 units, so more than 120 units always means more than
    // 60 characters. Up to 120, the count below decides: 60 emoji of two units each still pass.
    int characters = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            // Steps over the second half, so that the pair counts as one character.
            ++i;
        }
        if (isDirectionControl(c))
            return PersonNameProblem::DirectionControl;
        if (isControl(c))
            return PersonNameProblem::ControlCharacter;
        ++characters;
    }
    return characters > kMaxPersonNameLength ? PersonNameProblem::TooLong : PersonNameProblem::None;
}

QString personNameProblemText(PersonNameProblem problem, bool spanish)
{
    switch (problem) {
    case PersonNameProblem::None:
        return {};
    case PersonNameProblem::Empty:
        return spanish ? QStringLiteral("Escribe un nombre.") : QStringLiteral("Type a name.");
    case PersonNameProblem::TooLong:
        return spanish
            ? QStringLiteral("El nombre es demasiado largo: como máximo %1 caracteres.").arg(kMaxPersonNameLength)
            : QStringLiteral("The name is too long: at most %1 characters.").arg(kMaxPersonNameLength);
    case PersonNameProblem::ControlCharacter:
    case PersonNameProblem::DirectionControl:
        return spanish ? QStringLiteral("El nombre contiene caracteres no permitidos.")
                       : QStringLiteral("The name contains characters that are not allowed.");
    }
    return {};
}

} // namespace kld::data
