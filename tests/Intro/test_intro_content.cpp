// The introduction's recordings as shipped: every name it asks for is spoken in its own language,
// in words the dictionaries know.
#include "kldi_resources.h"
#include "support/spelling.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kld;

namespace {

// Reads the content list named by KLDI_LIST into a map from upper-cased recording name to language
// and words. The test asks the program's own naming functions for the recordings of both languages
// and looks each one up in that map. A name that is absent stops the test, a wrong language is
// only reported, and the words gathered per language go to the spelling check at the end.
struct Said {
    QString language;
    QString words;
};

// The "say" lines of the program's content list, by name (upper case).
QMap<QString, Said> saidLines()
{
    QMap<QString, Said> said;
    QFile list(QStringLiteral(KLDI_LIST));
    // A list that cannot be opened gives an empty map, which the test turns into a failure before
    // it looks anything up.
    if (!list.open(QIODevice::ReadOnly))
        return said;
    static const QRegularExpression line(QStringLiteral("^say\\s*\\|\\s*(\\S+)\\s*\\|\\s*(en|es)\\s*\\|(.*)$"));
    for (const QString &text : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        // If a name stands twice in the list, the later line replaces the earlier one.
        if (const auto match = line.match(text.trimmed()); match.hasMatch())
            said.insert(match.captured(1).toUpper(), {match.captured(2), match.captured(3).trimmed()});
    }
    return said;
}

} // namespace

TEST(IntroContent, EveryNarrationAndTourRecordingIsSpokenInItsLanguage)
{
    const QMap<QString, Said> said = saidLines();
    ASSERT_FALSE(said.isEmpty());
    QStringList english, spanish;
    for (const bool inEnglish : {true, false}) {
        QStringList names;
        for (int n = 1; n <= intro::res::kNarrationParts; ++n)
            names << intro::res::narrationName(n, inEnglish);
        for (int step = 0; step <= intro::tour::kLastStep; ++step) {
            // A step without a recording gives an empty name and is left out, so it is not looked
            // up as missing.
            if (const QString name = intro::res::tourRecording(step, inEnglish); !name.isEmpty())
                names << name;
        }
        EXPECT_EQ(names.size(), 16 + 22);
        for (const QString &name : names) {
            const auto found = said.constFind(name.toUpper());
            // This has to be an ASSERT: the lines below read through the iterator, which must not
            // be the end.
            ASSERT_NE(found, said.constEnd()) << name.toStdString();
            EXPECT_EQ(found->language, inEnglish ? QStringLiteral("en") : QStringLiteral("es")) << name.toStdString();
            (inEnglish ? english : spanish) << found->words;
        }
    }
    test::expectKnownWords(QStringLiteral("en"), english);
    test::expectKnownWords(QStringLiteral("es"), spanish);
}
