// The word-drop game's shipped words: levels of ten distinct words, each with its English and
// Spanish recording in KLDWDF, its picture in KLDP and its level number in both number players.
#include "platform/resources.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"
#include "support/spelling.h"

#include <QImage>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace kld;

namespace {

struct Word {
    int level;
    int id;
    QString english;
    QString spanish;
    QString picture;
};

std::vector<Word> readWords()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM WordDrop ORDER BY Level, ID"), rs);
    std::vector<Word> words;
    for (; !rs.Eof(); rs.MoveNext())
        words.push_back({rs.value(QStringLiteral("Level")).toInt(), rs.value(QStringLiteral("ID")).toInt(),
                         rs.value(QStringLiteral("English")).toString(),
                         rs.value(QStringLiteral("OtherLanguage")).toString(),
                         rs.value(QStringLiteral("PicFileName")).toString()});
    return words;
}

// The name the game gives a word's recording and picture: the English word without blanks and
// hyphens.
QString recordingName(const QString &english)
{
    QString name = english;
    name.remove(u' ');
    name.remove(u'-');
    return name;
}

std::string describe(const Word &word)
{
    return QStringLiteral("level %1 word %2 '%3'").arg(word.level).arg(word.id).arg(word.english).toStdString();
}

class WordDropContent : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        words = readWords();
        ASSERT_FALSE(words.empty());
    }

    std::vector<Word> words;
};

TEST_F(WordDropContent, LevelsOfTenDistinctWordsNumberedFromOne)
{
    QMap<int, std::vector<Word>> levels;
    for (const Word &word : words)
        levels[word.level].push_back(word);
    // The game plays from level 1 up to the highest complete level; a level with a gap is a trap.
    EXPECT_EQ(levels.firstKey(), 1);
    EXPECT_EQ(levels.lastKey(), levels.size());
    EXPECT_GE(levels.size(), 20);

    QSet<QString> names;
    for (auto level = levels.cbegin(); level != levels.cend(); ++level) {
        ASSERT_EQ(level->size(), 10u) << "level " << level.key();
        QSet<QString> english, spanish;
        for (int i = 0; i < 10; ++i) {
            const Word &word = level->at(i);
            EXPECT_EQ(word.id, i + 1) << describe(word);
            for (const QString &text : {word.english, word.spanish})
                EXPECT_TRUE(!text.isEmpty() && text == text.simplified()) << describe(word);
            // The game compares the words in lower case.
            english.insert(word.english.toLower());
            spanish.insert(word.spanish.toLower());
            // One name is one recording and one picture for the whole game.
            EXPECT_FALSE(names.contains(recordingName(word.english).toUpper())) << describe(word);
            names.insert(recordingName(word.english).toUpper());
        }
        EXPECT_EQ(english.size(), 10) << "level " << level.key();
        EXPECT_EQ(spanish.size(), 10) << "level " << level.key();
    }
}

TEST_F(WordDropContent, PictureIsNamedAfterTheWordWithoutBlanksOrHyphens)
{
    for (const Word &word : words)
        EXPECT_EQ(word.picture, recordingName(word.english).toUpper() + QStringLiteral("_PIC")) << describe(word);
}

TEST_F(WordDropContent, EveryWordIsSaidInBothLanguages)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDWDF_BUNDLE)));
    for (const Word &word : words) {
        const QString name = recordingName(word.english);
        EXPECT_TRUE(platform::hasResource(name)) << describe(word);
        EXPECT_TRUE(platform::hasResource(name + QStringLiteral("_S"))) << describe(word);
    }
}

// The game stretches a picture into its picture box of 3045 x 2715 twips: drawn at that shape, a
// picture is not distorted.
TEST_F(WordDropContent, EveryWordHasItsPictureShapedForThePictureBox)
{
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDP_BUNDLE)));
    for (const Word &word : words) {
        ASSERT_TRUE(platform::hasResource(word.picture)) << describe(word);
        const QImage picture = QImage::fromData(platform::loadResource(word.picture));
        ASSERT_FALSE(picture.isNull()) << describe(word);
        EXPECT_NEAR(double(picture.width()) / picture.height(), 3045.0 / 2715.0, 0.01) << describe(word);
    }
}

TEST_F(WordDropContent, EveryLevelNumberIsSaidInBothLanguages)
{
    const int highest = words.back().level;
    for (const char *bundle : {KLDNBRE_BUNDLE, KLDNBRS_BUNDLE}) {
        ASSERT_TRUE(platform::useResourceBundle(QString::fromUtf8(bundle)));
        for (int level = 1; level <= highest; ++level)
            EXPECT_TRUE(platform::hasResource(QStringLiteral("'%1'").arg(level))) << bundle << " " << level;
    }
}

TEST_F(WordDropContent, EveryWordIsInTheDictionaryOrAReviewedException)
{
    QStringList english, spanish;
    for (const Word &word : words) {
        english << word.english;
        spanish << word.spanish;
    }
    test::expectKnownWords(QStringLiteral("en"), english);
    test::expectKnownWords(QStringLiteral("es"), spanish);
}

} // namespace
