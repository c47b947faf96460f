// On a real X server (the tests run under Xvfb): the pointer goes where PointToControl aims, and the
// header routine works on the form it is given while another form is active.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "conversation_mbox.h"

#include <QCursor>
#include <QFrame>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

class PointerTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ConversationTest::SetUp();
    }
};

// The pointer's position once it has reached the point, or after a few seconds.
QPoint pointerAfterMove(const QPoint &expected)
{
    QElapsedTimer clock;
    clock.start();
    while (QCursor::pos() != expected && clock.elapsed() < 5000)
        QTest::qWait(20);
    return QCursor::pos();
}

QPoint centre(const QWidget *control)
{
    return control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2));
}

TEST_F(PointerTest, EachCaseLandsOnItsPoint)
{
    test::LessonUnderTest form;
    form.move(37, 23); // not centred: the points follow the form wherever it stands
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint topLeft = form.mapToGlobal(QPoint(0, 0));
    const struct {
        int pointerCase;
        QPoint expected;
    } cases[] = {
        {0, centre(form.BtnRestart[0])},
        {1, centre(form.BtnRestart[1])},
        {2, centre(form.BtnRestart[2])},
        {3, centre(form.BtnRestart[3])},
        {5, centre(form.BtnRestart[0])},
        {6, topLeft},
        {7, QPoint(topLeft.x() + qRound(0.14 * form.width()), centre(form.BtnRestart[0]).y())},
    };
    for (const auto &c : cases) {
        PointToControl(&form, c.pointerCase);
        EXPECT_EQ(pointerAfterMove(c.expected), c.expected) << c.pointerCase;
    }
    // Any other case, and a control the form lacks (the message box's, case 4): the last point.
    QCursor::setPos(topLeft + QPoint(300, 300));
    for (int other : {8, -1, 4}) {
        PointToControl(&form, other);
        const QPoint last = cases[std::size(cases) - 1].expected;
        EXPECT_EQ(pointerAfterMove(last), last) << other;
    }
}

TEST_F(PointerTest, TheHeadersShowOnTheFormGivenWhileAnotherIsActive)
{
    test::LessonUnderTest lesson(QStringLiteral("Conversation"), 10005);
    test::LessonUnderTest menu(QStringLiteral("Menu"), 10005);
    lesson.show();
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    ShowLevelHeaders(&lesson, true, false);
    EXPECT_FALSE(lesson.LabHeader[0]->isHidden());
    EXPECT_FALSE(lesson.SortOrder->isHidden());
    EXPECT_TRUE(menu.LabHeader[0]->isHidden());
    ShowLevelHeaders(&lesson, false, true);
    EXPECT_TRUE(lesson.LabHeader[2]->isHidden());
    EXPECT_FALSE(lesson.LabHeader[0]->isHidden()) << "only the sentence headers";
}

TEST_F(PointerTest, TheMessageBoxPutsThePointerOnItsFirstButton)
{
    installResourceProgram();
    for (const char *text : {"Do you want to go on?", "Error # 53 File not found"}) {
        state().MessageText = QString::fromLatin1(text);
        state().LearningLanguage = 1;
        auto *box = static_cast<MBox *>(forms::showMessageBox(new MBox, forms::Modality::Modeless));
        ASSERT_NE(box, nullptr);
        box->setProperty("answeredByTest", true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        const QPoint expected(box->Cmd[0]->mapToGlobal(QPoint(0, 0)).x() + box->Cmd[0]->width() / 2,
                              box->Lab[0]->mapToGlobal(QPoint(0, 0)).y() + qRound(0.8 * box->Lab[0]->height()));
        EXPECT_LE((pointerAfterMove(expected) - expected).manhattanLength(), 1) << text;
        box->Form_KeyDown(Qt::Key_Escape);
    }
}

} // namespace
