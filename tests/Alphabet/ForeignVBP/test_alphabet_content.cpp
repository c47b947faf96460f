// The alphabet's shipped letters: the Alphabet table's 29 rows, and every recording that the
// alphabet program asks KLDAF for, for each learner code.
#include "kldaf_resources.h"
#include "platform/resources.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"
#include "support/spelling.h"

#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

using namespace kld;

namespace {

const QStringList kColumns = {
    QStringLiteral("SyntacticCategory"), QStringLiteral("ID"), QStringLiteral("English"),
    QStringLiteral("EnglishPic"), QStringLiteral("EnglishTranslation"), QStringLiteral("OtherLanguage"),
    QStringLiteral("OtherLanguageTranslation"), QStringLiteral("OtherWaveFile"), QStringLiteral("OtherFilePic")};

using Row = QMap<QString, QString>;

// The rows by letter, as the program looks them up: category 'char', keyed by ID.
QMap<QString, Row> readLetters()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Alphabet WHERE SyntacticCategory = 'char'"), rs);
    QMap<QString, Row> letters;
    for (; !rs.Eof(); rs.MoveNext()) {
        Row row;
        for (const QString &column : kColumns)
            row[column] = rs.value(column).toString();
        letters.insert(row[QStringLiteral("ID")], row);
    }
    return letters;
}

// A player request as KLDAF plays it: without its hyphens.
QString played(const QString &request)
{
    return QString(request).remove(u'-');
}

// Accents and case aside: "Ávila" begins with "a", "Ñandú" with "ñ" (which is its own letter).
QString folded(const QString &text)
{
    QString result;
    for (const QChar c : text.toLower()) {
        if (c == u'ñ')
            result += c;
        else
            result += c.decomposition().isEmpty() ? c : c.decomposition().at(0);
    }
    return result;
}

// What the program asks KLDAF for when it presents a letter to a learner of this code: the
// letter, the example word and, in the second-language modes, the translation.
QStringList requestsFor(int code, const QString &letter, const Row &row)
{
    const bool englishAlphabet = code == 1 || code == 4;
    QStringList requests = {kldaf::res::letterRecording(letter, englishAlphabet)};
    if (englishAlphabet)
        requests << row[QStringLiteral("English")];
    else
        requests << row[QStringLiteral("OtherWaveFile")];
    if (code == 2)
        requests << row[QStringLiteral("EnglishTranslation")];
    if (code == 4)
        requests << row[QStringLiteral("English")] + QStringLiteral("_S");
    return requests;
}

class AlphabetContent : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        letters = readLetters();
    }

    QMap<QString, Row> letters;
};

TEST_F(AlphabetContent, TheSpanishAlphabetsLettersEachWithEveryColumnFilled)
{
    ASSERT_EQ(letters.size(), 29);
    for (const QString &letter : kldaf::res::spanishLetters()) {
        ASSERT_TRUE(letters.contains(letter)) << letter.toStdString();
        const Row &row = letters[letter];
        for (const QString &column : kColumns)
            EXPECT_FALSE(row[column].trimmed().isEmpty()) << letter.toStdString() << " " << column.toStdString();
        for (const QString &column : {QStringLiteral("EnglishPic"), QStringLiteral("OtherFilePic")})
            EXPECT_TRUE(row[column].endsWith(QLatin1String("_PIC"))) << letter.toStdString();
        // Shown and also asked for as one recording by their text: one word each.
        for (const QString &column : {QStringLiteral("English"), QStringLiteral("EnglishTranslation")})
            EXPECT_FALSE(row[column].contains(u' ')) << letter.toStdString() << " " << column.toStdString();
        // The Spanish alphabet's word begins with its letter; so does the English one's, A to Z.
        EXPECT_TRUE(folded(row[QStringLiteral("OtherLanguage")]).startsWith(folded(letter))) << letter.toStdString();
        if (letter.size() == 1 && letter != QStringLiteral("Ñ")) {
            EXPECT_TRUE(folded(row[QStringLiteral("English")]).startsWith(folded(letter))) << letter.toStdString();
        }
    }
}

TEST_F(AlphabetContent, KldafHoldsWhatEveryLearnerCodeHears)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDAF_BUNDLE)));
    for (int code = 1; code <= 4; ++code) {
        const bool englishAlphabet = code == 1 || code == 4;
        const QStringList alphabet =
            englishAlphabet ? kldaf::res::englishLetters() : kldaf::res::spanishLetters();
        for (const QString &letter : alphabet)
            for (const QString &request : requestsFor(code, letter, letters[letter]))
                EXPECT_TRUE(platform::hasResource(played(request)))
                    << "code " << code << ", letter " << letter.toStdString() << ": " << request.toStdString();
    }
}

// The alphabet program's pictures are its own; PIX holds them too, so that every one exists.
TEST_F(AlphabetContent, EveryExamplePictureIsAmongPixsPictures)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(PIX_BUNDLE)));
    for (const Row &row : letters)
        for (const QString &column : {QStringLiteral("EnglishPic"), QStringLiteral("OtherFilePic")}) {
            const QString name = row[column];
            ASSERT_TRUE(platform::hasResource(name)) << name.toStdString();
            EXPECT_FALSE(QImage::fromData(platform::loadResource(name)).isNull()) << name.toStdString();
        }
}

TEST_F(AlphabetContent, EveryWordIsInTheDictionaryOrAReviewedException)
{
    QStringList english, spanish;
    for (const Row &row : letters) {
        english << row[QStringLiteral("English")] << row[QStringLiteral("EnglishTranslation")];
        spanish << row[QStringLiteral("OtherLanguage")] << row[QStringLiteral("OtherLanguageTranslation")];
    }
    test::expectKnownWords(QStringLiteral("en"), english, 40);
    test::expectKnownWords(QStringLiteral("es"), spanish, 40);
}

} // namespace
