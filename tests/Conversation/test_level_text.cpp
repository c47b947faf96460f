// The level texts: lines read as Windows-1252 at CR LF, notes split off, the current sentence put on
// the form in the learner's languages; every shipped level through KLDRES; and a level that cannot
// be had ends the program instead of going on with the previous one.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "kldres_names.h"
#include "level_text.h"
#include "requests.h"

#include "platform/paths.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

// The key is padded with a varying number of blanks, the note follows the sentence after "  -  ",
// and \xed is the Windows-1252 byte for í.
const QByteArray kSamplePair = "C1_4      * I live nearby.  -  LITER: I live near from here.\r\n"
                               "C1_4_S * Yo vivo cerca de aqu\xed.\r\n";

// Table 0 holds the English lines and table 1 the Spanish ones, with entries counted from 1. The
// English line is trimmed before its note is split off; the Spanish helper passes its line on as
// it was read.
SplitLine english(const LevelLineTables &tables, int n)
{
    return splitSentenceNote(tables[0][n].trimmed(), Side::English);
}

SplitLine spanish(const LevelLineTables &tables, int n)
{
    return splitSentenceNote(tables[1][n], Side::Spanish);
}

TEST(LevelText, TheSamplePairGivesItsKeySentencesAndNote)
{
    const LevelLineTables tables = readLevelLines(kSamplePair);
    // The entry is the line pair's position in the text, not the number in its key: C1_4 is the
    // first pair here and so becomes entry 1.
    const SplitLine en = english(tables, 1);
    const SplitLine es = spanish(tables, 1);
    EXPECT_EQ(en.note, QStringLiteral("LITER I live near from here."));
    EXPECT_EQ(es.note, QString());
    const KeyAndText enText = sentenceKeyAndText(en.sentencePart, Side::English);
    const KeyAndText esText = sentenceKeyAndText(es.sentencePart, Side::Spanish);
    EXPECT_EQ(enText.key, QStringLiteral("C1_4"));
    EXPECT_EQ(enText.text, QStringLiteral("I live nearby."));
    // The Spanish key drops its "_S", so both sides of a sentence yield the same key.
    EXPECT_EQ(esText.key, QStringLiteral("C1_4"));
    EXPECT_EQ(esText.text, QStringLiteral("Yo vivo cerca de aquí."));
}

TEST(LevelText, LinesAndNotesTable)
{
    // The bytes are Windows-1252 and the expected texts UTF-8. Some literals are split, as in
    // "\xbf" "c", because a hex escape would otherwise take the following c as another digit. The
    // _qba suffix keeps the NUL bytes, where a plain char pointer would end at the first one.
    const struct {
        const char *what;
        QByteArray bytes;
        int table;
        int entry;
        const char *sentencePart; // UTF-8
        const char *note;
    } cases[] = {
        {"Spanish idiom marker", "C2_1 * Hi.\r\nC2_1_S * Hola, \xbfqu\xe9 tal?  -  IDIOMA: Hola, \xbf" "c\xf3mo est\xe1s?\r\n",
         1, 1, "C2_1_S * Hola, ¿qué tal?", "IDIOM Hola, ¿cómo estás?"},
        {"Spanish literal marker", "C2_1 * Hi.\r\nC2_1_S * Buenas.  -  LITER: Good ones.\r\n", 1, 1, "C2_1_S * Buenas.",
         "LITER Good ones."},
        {"English idiom marker", "C3_2   * Break a leg!  -  IDIOM: Good luck!\r\n", 0, 1, "C3_2   * Break a leg!",
         "IDIOM Good luck!"},
        {"no marker", "C3_1   * Hello.\r\nC3_1_S * Hola.\r\n", 0, 1, "C3_1   * Hello.", ""},
        {"no marker, Spanish", "C3_1   * Hello.\r\nC3_1_S * Hola.\r\n", 1, 1, "C3_1_S * Hola.", ""},
        {"a NUL tail after the last break", "C4_1 * Yes.\r\nC4_1_S * S\xed.\r\n\0\0\0"_qba, 1, 1, "C4_1_S * Sí.", ""},
        {"a NUL tail on the last line", "C4_1 * Yes.\r\nC4_1_S * S\xed.\0\0"_qba, 1, 1, "C4_1_S * Sí.", ""},
        {"E1 and F1", "C5_1 * x\r\nC5_1_S * Ma\xf1" "ana \xe1rbol.\r\n", 1, 1, "C5_1_S * Mañana árbol.", ""},
    };
    for (const auto &c : cases) {
        const LevelLineTables tables = readLevelLines(c.bytes);
        const SplitLine split = c.table == 0 ? english(tables, c.entry) : spanish(tables, c.entry);
        EXPECT_EQ(split.sentencePart, QString::fromUtf8(c.sentencePart)) << c.what;
        EXPECT_EQ(split.note, QString::fromUtf8(c.note)) << c.what;
        // The raw table entry is checked, not the split result, so a stray NUL or CR cannot be
        // hidden by the later trimming or splitting.
        EXPECT_FALSE(tables[c.table][c.entry].contains(QChar(u'\0'))) << c.what;
        EXPECT_FALSE(tables[c.table][c.entry].contains(QChar(u'\r'))) << c.what;
    }
}

TEST(LevelText, AnEleventhLineIsEntrySixAndATwelfthIsNotRead)
{
    QByteArray bytes;
    for (int line = 1; line <= 12; ++line)
        bytes += "line " + QByteArray::number(line) + "\r\n";
    const LevelLineTables tables = readLevelLines(bytes);
    EXPECT_EQ(tables[0][1], QStringLiteral("line 1"));
    EXPECT_EQ(tables[1][5], QStringLiteral("line 10"));
    EXPECT_EQ(tables[0][6], QStringLiteral("line 11"));
    EXPECT_EQ(tables[1][6], QString());
}

TEST(LevelText, KeysWithTwoDigitsAndAnyBlanksBeforeTheStar)
{
    // The number of blanks before the star must not change the key, and a two-digit level must
    // keep both digits.
    EXPECT_EQ(sentenceKeyAndText(QStringLiteral("C10_3   * We agree."), Side::English).key, QStringLiteral("C10_3"));
    EXPECT_EQ(sentenceKeyAndText(QStringLiteral("C10_3 * We agree."), Side::English).key, QStringLiteral("C10_3"));
    EXPECT_EQ(sentenceKeyAndText(QStringLiteral("C10_3_S * Estamos de acuerdo."), Side::Spanish).key,
              QStringLiteral("C10_3"));
}

// The shipped levels, read from their UTF-8 sources: line 2n - 1 English sentence n, line 2n Spanish.
QStringList shippedSentences(int level, int n)
{
    QFile file(QStringLiteral(KLD_SOURCE_DATA_DIR "/conversation/C%1.txt").arg(level));
    // An empty list makes the callers' value() calls return empty strings, so an unreadable source
    // shows up as failed comparisons and not as an index out of range.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The sentence group is lazy, so it stops before a "  -  LITER:", "IDIOM:" or "IDIOMA:" note
    // when there is one and otherwise runs to the end of the line. The pattern is separate from
    // the program's own splitting, which makes the comparison independent.
    static const QRegularExpression sentence(QStringLiteral("^\\S+ +\\* (.*?)(  -  (LITER|IDIOMA?): .*)?$"));
    // The list counts from 0, so sentence 3 is at index 4 in English and index 5 in Spanish.
    return {sentence.match(lines.value(2 * n - 2)).captured(1), sentence.match(lines.value(2 * n - 1)).captured(1)};
}

class LevelLoadTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; KLDRES is then installed for it, and single tests may
        // replace or remove it afterwards.
        ConversationTest::SetUp();
        installResourceProgram();
    }
};

TEST_F(LevelLoadTest, EveryShippedLevelPutsItsSentencesOnTheFormForEveryLearnerCode)
{
    test::LessonUnderTest form;
    for (int level = 1; level <= kLastLevel; ++level) {
        form.Level1->setText(QString::number(level));
        LoadLevelText(&form);
        ASSERT_FALSE(forms::programEnded()) << shownBoxes().join(u'\n').toStdString();
        // A load must remove the hand-over file once it has read it, so that no later load can
        // take this level's text for its own.
        EXPECT_FALSE(QFile::exists(kldres::handOverFile())) << level;
        // ParseTranslations takes no form: it works on the lines that LoadLevelText left in the
        // shared state, so it has to come after the load and before any sentence is prepared.
        ParseTranslations();
        for (long code = 1; code <= 4; ++code) {
            state().LearningLanguage = code;
            // Codes 1 and 4 study English, codes 2 and 3 Spanish. The studied sentence belongs in
            // T5 and its translation in T1, so the two swap with the code.
            const bool englishStudied = code == 1 || code == 4;
            for (int n = 1; n <= kSentencesPerLevel; ++n) {
                // SortOrder picks the sentence that PrepareSentenceParts puts on the form: level 7
                // with SortOrder 3 gives the prefix C7_3.
                form.SortOrder->setText(QString::number(n));
                PrepareSentenceParts(&form);
                const QStringList shipped = shippedSentences(level, n);
                const QString where = QStringLiteral("C%1 sentence %2 code %3").arg(level).arg(n).arg(code);
                EXPECT_EQ(form.FilePrefix->text(), QStringLiteral("C%1_%2").arg(level).arg(n)) << where.toStdString();
                EXPECT_EQ(form.T5->text(), shipped.value(englishStudied ? 0 : 1)) << where.toStdString();
                EXPECT_EQ(form.T1->text(), shipped.value(englishStudied ? 1 : 0)) << where.toStdString();
            }
        }
    }
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST_F(LevelLoadTest, ALevelKldresDoesNotHoldEndsTheProgramWithoutThePreviousLevel)
{
    test::LessonUnderTest form;
    form.Level1->setText(QStringLiteral("1"));
    LoadLevelText(&form);
    // Level 1 must really be loaded first; otherwise the empty table at the end would not show
    // that the failed load cleared it.
    ASSERT_FALSE(state().LevelLines[0][1].isEmpty());
    // Level 21 lies beyond the last level KLDRES holds, so the request fails although the program
    // itself runs.
    form.Level1->setText(QStringLiteral("21"));
    LoadLevelText(&form);
    EXPECT_EQ(shownBoxes(), QStringList{QStringLiteral(
                                "Resource object not found:\r\n\r\nObject:   C21\r\n\r\nThe Quorvin Method cannot continue.")});
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(state().LevelLines[0][1].isEmpty());
}

TEST_F(LevelLoadTest, AResourceProgramThatNeverAnswersEndsTheProgramAfterTheBound)
{
    test::LessonUnderTest form;
    form.Level1->setText(QStringLiteral("2"));
    LoadLevelText(&form);
    ASSERT_FALSE(state().LevelLines[0][1].isEmpty());
    // The bounds are shortened only after the good load, which still gets the usual time; the load
    // that hangs then ends quickly.
    waitBounds().resource = 800;
    waitBounds().player = 800;
    installStub(QStringLiteral("KLDRES"));
    traceIntoStarts(); // the error box's pause among the starts
    setStub(QStringLiteral("KLDRES"), "HOLD", "-1");
    form.Level1->setText(QStringLiteral("3"));
    LoadLevelText(&form);
    // One request and then the box's pause: a load that times out does not ask KLDRES again.
    EXPECT_EQ(starts(), (QStringList{QStringLiteral("KLDRES|Txt_C3"), QStringLiteral("$5MS")}));
    EXPECT_EQ(shownBoxes(), QStringList{QStringLiteral("Error # 326 KLDRES did not answer in time: ") +
                                        kldres::handOverFile()});
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(state().LevelLines[0][1].isEmpty());
}

// A level whose sentence, on either side, has more words than the forms have boxes is refused when it
// is read: its message, the end, and no tables kept.
TEST_F(LevelLoadTest, ALevelWithASentenceBeyondTheSevenBoxesIsRefused)
{
    // One side at a time is too long, the other staying within seven words: the English sentence
    // has nine words beside a Spanish one of three, the Spanish one has ten beside an English one
    // of five. A check of one side only would fail one of the cases.
    const struct {
        const char *side;
        QByteArray english;
        QByteArray spanish;
    } cases[] = {
        {"English", "C4_3      * We walk to the old park every single day.", "C4_3_S * Caminamos al parque."},
        {"Spanish", "C4_3      * We walk to the park.", "C4_3_S * Caminamos todos los d\xed" "as al viejo parque de la ciudad."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.side);
        // On the heap: the program's end unloads it.
        QPointer<test::LessonUnderTest> form = new test::LessonUnderTest;
        // Level 1 is loaded through the real KLDRES before the stub replaces it, so there are
        // tables for the refusal to clear.
        form->Level1->setText(QStringLiteral("1"));
        LoadLevelText(form);
        ASSERT_FALSE(state().LevelLines[0][1].isEmpty());
        // KLDRES answers without writing: the level text is the one put in its place.
        installStub(QStringLiteral("KLDRES"));
        QByteArray text;
        // Only sentence 3 is too long. The message must therefore name C4_3, and good sentences
        // before it must not let the level through.
        for (int n = 1; n <= kSentencesPerLevel; ++n) {
            text += n == 3 ? c.english : QByteArray("C4_") + QByteArray::number(n) + "      * We agree.";
            text += "\r\n";
            text += n == 3 ? c.spanish : QByteArray("C4_") + QByteArray::number(n) + "_S * Estamos de acuerdo.";
            text += "\r\n";
        }
        QFile file(kldres::handOverFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes out the buffered bytes, which the load below reads through a file handle
        // of its own.
        file.close();
        form->Level1->setText(QStringLiteral("4"));
        LoadLevelText(form);
        ASSERT_FALSE(shownBoxes().isEmpty());
        EXPECT_EQ(shownBoxes().constLast(), QStringLiteral("Level text C4: sentence C4_3 has more words than the seven "
                                                           "word boxes.\r\n\r\nThe Quorvin Method cannot continue."));
        EXPECT_TRUE(forms::programEnded());
        EXPECT_TRUE(state().LevelLines[0][1].isEmpty());
        // Both cases need the same start: the forms are closed, the ended flag and the shared
        // state are reset, and the real KLDRES takes the stub's place again. Without that last
        // step the next case could not load level 1.
        test::closeAllForms();
        forms::resetProgramEnded();
        state() = ConversationState();
        installResourceProgram();
    }
}

TEST_F(LevelLoadTest, AMissingResourceProgramEndsTheProgram)
{
    // Undoes the installation made in SetUp, so the start itself fails and there is no answer to
    // wait for.
    QFile::remove(platform::programPath(QStringLiteral("KLDRES.lge")));
    test::LessonUnderTest form;
    LoadLevelText(&form);
    // The default is written back into the control even though the load then fails, so it is
    // applied before the program is started.
    EXPECT_EQ(form.Level1->text(), QStringLiteral("1")) << "an empty level reads as level 1";
    ASSERT_EQ(shownBoxes().size(), 1);
    // Only the beginning is compared, since the rest of the message depends on the folder the test
    // runs in.
    EXPECT_TRUE(shownBoxes().first().startsWith(QStringLiteral("Error # 53 File not found: ")));
    EXPECT_TRUE(forms::programEnded());
}

} // namespace
