// A lesson form at level 1 as the learner sees it: header, both rows, the seven words of a
// seven-word sentence, buttons, the hint and the note, every text readable and no control over
// another. The screen is written to $KLDC_SCREENSHOT when that is set, to be looked at.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "level_text.h"
#include "platform/text_1252.h"
#include "utilities.h"

#include <QFile>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

class ScreenTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        installResourceProgram();
    }
};

// Puts sentence 1 of the fixture level on a practice form of a code-4 learner, as the lesson forms do.
void showLevelOne(test::LessonUnderTest &form)
{
    QFile fixture(QStringLiteral(KLDC_FIXTURES "/seven_words.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes;
    for (const QByteArray &line : fixture.readAll().split('\n')) {
        if (!line.isEmpty())
            bytes += *platform::toWindows1252(QString::fromUtf8(line)) + "\r\n";
    }
    state().LevelLines = readLevelLines(bytes);
    state().LearningLanguage = 4;
    SetLearnerFlags();
    ParseTranslations();

    form.UserName->setText(test::kLearnerName);
    form.Level1->setText(QStringLiteral("1"));
    form.MaxLevel->setText(QStringLiteral("20"));
    form.SortOrder->setText(QStringLiteral("1"));
    form.setHeaderWords();
    LoadFormBackground(&form);
    const char *buttons[] = {res::BtnPrev, res::BtnClose, res::BtnNext, res::BtnHelp};
    for (int i = 0; i < 4; ++i)
        LoadControlPicture(form.BtnRestart[i], QString::fromLatin1(buttons[i]));
    PrepareSentenceParts(&form);
    ShowSentenceControls(&form, {});
    const QStringList words = form.T5->text().split(QLatin1Char(' '));
    for (int i = 0; i < words.size() && i < test::LessonUnderTest::kWords; ++i) {
        form.Z[i]->setText(words.at(i));
        form.Z[i]->show();
    }
    setTag(form.BtnRestart[2], QStringLiteral("BtnNext"));
    ShowButtonHint(&form, 2);
    ShowTranslationArrow(&form);
    form.show();
}

TEST_F(ScreenTest, ALessonFormAtLevelOneShowsEveryTextReadablyAndNothingOverlaps)
{
    test::LessonUnderTest form(QStringLiteral("Practice"));
    showLevelOne(form);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(form.T5->text(), QStringLiteral("We are going to the beach today."));
    ASSERT_EQ(form.T1->text(), QStringLiteral("Hoy vamos a la playa."));
    ASSERT_EQ(form.Z[6]->text(), QStringLiteral("today."));
    ASSERT_FALSE(form.LabIdiom->isHidden()) << "the Spanish-side note of a code-4 learner";
    ASSERT_FALSE(form.T1->isHidden());

    test::expectReadableAndApart(form, 25);

    const QString screenshot = qEnvironmentVariable("KLDC_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        EXPECT_TRUE(form.grab().save(screenshot));
    }
}

} // namespace
