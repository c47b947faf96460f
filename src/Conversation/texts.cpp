/*
 * Builds the texts that depend on a value: the language names for a learner code, the two messages
 * that end the program, and the countdown in the interface language.
 */
#include "texts.h"

namespace kld::conversation {

// The studied language comes first, written in the interface language: code 3 gives "Español" and
// "Inglés".
LanguageNames rowLanguageNames(long learnerCode)
{
    switch (learnerCode) {
    case 1: return {QStringLiteral("English"), QStringLiteral("Spanish")};
    case 2: return {QStringLiteral("Spanish"), QStringLiteral("English")};
    case 3: return {QStringLiteral("Español"), QStringLiteral("Inglés")};
    case 4: return {QStringLiteral("Inglés"), QStringLiteral("Español")};
    default: return {};
    }
}

namespace texts {

QString resourceNotFound(const QString &name)
{
    // Both values go in with one arg call, so a "%2" inside the name would stay as it is.
    return QStringLiteral("Resource object not found:\r\n\r\nObject:   %1\r\n\r\n%2 cannot continue.")
        .arg(name, QString::fromLatin1(CourseName));
}

QString sentenceBeyondTheBoxes(const QString &level, const QString &sentence)
{
    return QStringLiteral("Level text %1: sentence %2 has more words than the seven word boxes.\r\n\r\n%3 cannot continue.")
        .arg(level, sentence, QString::fromLatin1(CourseName));
}

QString secondsLeft(int seconds)
{
    return spanishInterface() ? QStringLiteral("Quedan %1 Segundos").arg(seconds)
                              : QStringLiteral("%1 Seconds Left").arg(seconds);
}

} // namespace texts

} // namespace kld::conversation
