// The conversation program's message box: its picture, buttons, answers and captions by text and
// learner code.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "conversation_mbox.h"

#include "platform/resources.h"
#include "platform/widgets/published_caption.h"

#include <QFrame>
#include <QImage>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

// Each test puts a text and a learner code into the shared state, opens a box and reads the answer
// back from MessageAnswer.
class MBoxTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        installResourceProgram();
    }

    // A box for the text, open and not yet answered.
    MBox *open(const QString &text, long code)
    {
        state().MessageText = text;
        state().LearningLanguage = code;
        // A modeless box returns at once, so its controls can be looked at while it is open. A
        // modal one would hold the test until it was answered.
        auto *box = static_cast<MBox *>(forms::showMessageBox(new MBox, forms::Modality::Modeless));
        if (box)
            box->setProperty("answeredByTest", true); // the fixture's watch leaves it to the test
        return box;
    }
};

QImage picture(const char *name)
{
    // Both sides of a comparison are brought to the same pixel format, so that a difference in
    // storage does not count as a difference in the picture.
    return QImage::fromData(platform::loadResource(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32);
}

TEST_F(MBoxTest, AQuestionHasItsPictureOkAndCancelAndAnswersByKey)
{
    const struct {
        int key;
        bool answer;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    for (const auto &c : cases) {
        MBox *box = open(QStringLiteral("Do you want to close?"), 1);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isQuestion());
        EXPECT_EQ(box->IconImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture("QMark_Pic"));
        // isVisibleTo asks whether the button would show within the box, whatever the state of the
        // box's own window.
        EXPECT_TRUE(box->Lab[0]->isVisibleTo(box) && box->Lab[1]->isVisibleTo(box));
        EXPECT_FALSE(box->Lab[2]->isVisibleTo(box));
        EXPECT_EQ(box->Lab[0]->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->Lab[1]->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(platform::formCaption(box), QStringLiteral("The Quorvin Method"));
        // The opposite answer is put in first, so a key that leaves it untouched fails: before Esc
        // it is true and must become false.
        state().MessageAnswer = !c.answer;
        box->Form_KeyDown(c.key);
        EXPECT_EQ(state().MessageAnswer, c.answer) << c.key;
    }
}

TEST_F(MBoxTest, AnyOtherTextHasTheExclamationAndOneOkThatAnswersFalse)
{
    MBox *box = open(QStringLiteral("Error # 3021 No current record"), 2);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isQuestion());
    EXPECT_EQ(box->IconImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture("Exclamation_Pic"));
    EXPECT_TRUE(box->Lab[2]->isVisibleTo(box));
    EXPECT_FALSE(box->Lab[0]->isVisibleTo(box));
    EXPECT_FALSE(box->Lab[1]->isVisibleTo(box));
    // True beforehand means the false below was written by the key, though Return answers true in
    // a question.
    state().MessageAnswer = true;
    box->Form_KeyDown(Qt::Key_Return);
    EXPECT_FALSE(state().MessageAnswer);
    EXPECT_EQ(traced(), QStringList{QStringLiteral("$5MS")}) << "its picture, then a short pause";
}

TEST_F(MBoxTest, TheSpanishInterfaceHasItsCaptionAndCancelWord)
{
    // Both Spanish codes must give the same words. Esc at the end answers the box before the next
    // one opens.
    for (long code : {3, 4}) {
        MBox *box = open(QStringLiteral("¿Quieres salir?"), code);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(platform::formCaption(box), QStringLiteral("El Método Quorvin"));
        EXPECT_EQ(box->Lab[1]->text(), QStringLiteral("Cancela"));
        EXPECT_EQ(box->Lab[0]->text(), QStringLiteral("OK"));
        box->Form_KeyDown(Qt::Key_Escape);
    }
}

TEST_F(MBoxTest, ShowMBoxWaitsForTheAnswer)
{
    state().MessageText = QStringLiteral("Continue?");
    state().LearningLanguage = 1;
    // Nothing in this test answers the box, so the call can return only because the fixture's
    // watch does, and that answer is true.
    ShowMBox();
    EXPECT_EQ(shownBoxes(), QStringList{QStringLiteral("Continue?")});
    EXPECT_TRUE(state().MessageAnswer);
}

} // namespace
