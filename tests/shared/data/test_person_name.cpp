// The one check of names people type for users.
#include "shared/data/person_name.h"

#include <gtest/gtest.h>

using kld::data::kMaxPersonNameLength;
using kld::data::PersonNameProblem;
using kld::data::personNameProblem;
using kld::data::personNameProblemText;

TEST(PersonName, LettersOfAnyScriptAndNamePunctuationAreAccepted)
{
    // The last two names probe the limit. The first has exactly kMaxPersonNameLength letters, so
    // the limit itself is still allowed. The second fills half of it with U+00E9, which takes two
    // bytes in UTF-8, so a limit counted in bytes would wrongly refuse it.
    const QString accepted[] = {
        QStringLiteral("José Pérez"),
        QStringLiteral("Seán O'Brien-Núñez"),
        QStringLiteral("Zoë d'Arc Jr."),
        QStringLiteral("Łucja Żółć"),
        QStringLiteral("王 小明"),
        QStringLiteral("محمد علي"),
        QString(kMaxPersonNameLength, QLatin1Char('a')),
        QString(kMaxPersonNameLength / 2, QLatin1Char('b')) + QString(kMaxPersonNameLength / 2, QChar(0x00E9)),
    };
    for (const QString &name : accepted)
        EXPECT_EQ(personNameProblem(name), PersonNameProblem::None) << name.toStdString();
}

TEST(PersonName, ControlsDirectionMarksAndOverlongNamesAreRefused)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");   // two UTF-16 units, one character
    // Each name is paired with the one problem it must report. Blanks alone count as Empty. The
    // line separator U+2028 and the lone surrogate 0xD800, which is half of a pair and no
    // character by itself, are reported as control characters. The marks that change reading
    // direction (U+202E, U+2067, U+2069, U+200F) have a problem of their own.
    const struct {
        QString name;
        PersonNameProblem problem;
    } refused[] = {
        {QString(), PersonNameProblem::Empty},
        {QStringLiteral("   "), PersonNameProblem::Empty},
        {QString(kMaxPersonNameLength + 1, QLatin1Char('a')), PersonNameProblem::TooLong},
        {emoji.repeated(kMaxPersonNameLength + 1), PersonNameProblem::TooLong},
        {QString(10 * 1024 * 1024, QLatin1Char('a')), PersonNameProblem::TooLong},
        {QStringLiteral("Ana\tRuiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana\nRuiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana") + QChar(0) + QStringLiteral("Ruiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana\x7fRuiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana\u0085Ruiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana\u2028Ruiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana ") + QChar(0xD800) + QStringLiteral("Ruiz"), PersonNameProblem::ControlCharacter},
        {QStringLiteral("Ana \u202EziuR"), PersonNameProblem::DirectionControl},
        {QStringLiteral("Ana \u2067Ruiz\u2069"), PersonNameProblem::DirectionControl},
        {QStringLiteral("Ana\u200F Ruiz"), PersonNameProblem::DirectionControl},
    };
    for (const auto &c : refused) {
        // The name is cut to 20 units for the failure message, because one of the cases is over
        // ten million characters long.
        EXPECT_EQ(personNameProblem(c.name), c.problem) << c.name.left(20).toStdString();
        // Both values of the flag must give a text for each problem listed, and the two texts must
        // differ, so a text missing on one side or copied to the other fails here.
        EXPECT_FALSE(personNameProblemText(c.problem, false).isEmpty());
        EXPECT_FALSE(personNameProblemText(c.problem, true).isEmpty());
        EXPECT_NE(personNameProblemText(c.problem, false), personNameProblemText(c.problem, true));
    }
}
