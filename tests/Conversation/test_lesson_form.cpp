// The lesson-form base: its controls reached by name, clicks on its picture buttons and rows,
// the keys of its controls previewed by the form.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "utilities.h"

#include "shared/forms/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;

namespace {

// Logs what the base form dispatches: each override stores its argument in arrival order and does
// not call the base version, so a test sees which handler was reached and none of the handler's
// usual effects.
class RecordingForm : public test::LessonUnderTest {
public:
    RecordingForm() : LessonUnderTest(QStringLiteral("Test")) {}
    void BtnRestart_Click(int index) override { clicks << index; }
    bool Form_KeyDown(QKeyEvent *event) override
    {
        keys << event->key();
        // True tells the form that the key is used up. F9 alone is claimed, so a letter still goes
        // on to the control it was sent to.
        return event->key() == Qt::Key_F9;
    }
    QList<int> clicks;
    QList<int> keys;
};

// Delivers a left click straight to the widget. sendEvent returns after the handlers have run, so
// a test can check the result at once without an event loop.
void click(QWidget *control)
{
    const QPointF inside(control->width() / 2.0, control->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, control->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    // A release carries the buttons still held after it, hence NoButton here where the press has
    // LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, control->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

class LessonFormTest : public test::ConversationTest {};

TEST_F(LessonFormTest, TheRoutinesFindEveryControlTheyNameByItsName)
{
    test::LessonUnderTest form;
    QStringList names = {QStringLiteral("FormPic"), QStringLiteral("LabMain"), QStringLiteral("IconImage"),
                         QStringLiteral("Arrow"), QStringLiteral("LabIdiom"), QStringLiteral("Line1"),
                         QStringLiteral("T1"), QStringLiteral("T5"), QStringLiteral("Phase"),
                         QStringLiteral("SortOrder"), QStringLiteral("MaxSortOrder"), QStringLiteral("MaxLevel"),
                         QStringLiteral("Level(1)"), QStringLiteral("FilePrefix"), QStringLiteral("UserName"),
                         QStringLiteral("UserID"), QStringLiteral("IsAdmin"), QStringLiteral("SkipRewards"),
                         QStringLiteral("LabzzTimer"), QStringLiteral("AltTranslation"),
                         QStringLiteral("TempTranslation")};
    // One loop covers two arrays with different bases: BtnRestart runs from 0 to 3, LabHeader from
    // 1 to 4.
    for (int i = 0; i < 4; ++i)
        names << forms::arrayName(QStringLiteral("BtnRestart"), i) << forms::arrayName(QStringLiteral("LabHeader"), i + 1);
    for (int i = 1; i <= 7; ++i)
        names << forms::arrayName(QStringLiteral("Z"), i);
    for (int index : {1, 5})
        names << forms::arrayName(QStringLiteral("Speaker"), index) << forms::arrayName(QStringLiteral("Infinitive"), index);
    for (const QString &name : names)
        EXPECT_NE(forms::control(&form, name), nullptr) << name.toStdString();
    // Design captions the routines test for.
    EXPECT_EQ(forms::controlValue(&form, QStringLiteral("Infinitive(5)")), QStringLiteral("Lang"));
    // These are the values before any sentence is prepared; FilePrefix starts with its own name as
    // text.
    EXPECT_EQ(forms::controlValue(&form, QStringLiteral("SortOrder")), QStringLiteral("0"));
    EXPECT_EQ(forms::controlValue(&form, QStringLiteral("FilePrefix")), QStringLiteral("FilePrefix"));
    EXPECT_FALSE(form.learnerFound());
}

TEST_F(LessonFormTest, AButtonClicksOnceOnItsReleaseAndARowClickSpeaksItsRow)
{
    RecordingForm form;
    click(form.BtnRestart[2]);
    EXPECT_EQ(form.clicks, QList<int>{2});

    form.infinitive(1)->setText(QStringLiteral("Español"));
    form.infinitive(5)->setText(QStringLiteral("Inglés"));
    // Three kinds of control lead to a row's text: T1 and infinitive(1) both speak row 1,
    // speaker(5) speaks row 5. The order of the clicks is the order expected in the list.
    click(form.T1);
    click(form.speaker(5));
    click(form.infinitive(1));
    EXPECT_EQ(form.spoken, (QStringList{QStringLiteral("Español"), QStringLiteral("Inglés"), QStringLiteral("Español")}));
    EXPECT_TRUE(state().IdleTimerOff) << "speaking a row stops the idle monitor";
}

TEST_F(LessonFormTest, AWordClickAsksThePlayerOfTheStudiedLanguage)
{
    installStub(QStringLiteral("KLDE"));
    state().LearningLanguage = 4;
    // The flags follow from LearningLanguage, so they are set after it and before the click that
    // depends on them.
    SetLearnerFlags();
    RecordingForm form;
    // The comma must not reach the request: "beach," is asked for as "Sing_beach".
    form.Z[2]->setText(QStringLiteral("beach,"));
    click(form.Z[2]);
    // The stub runs as a program of its own, so its start is polled for, at most 100 times 20 ms,
    // about two seconds. If none comes, the comparison below fails on an empty list.
    for (int i = 0; i < 100 && starts().isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(starts(), QStringList{QStringLiteral("KLDE|Sing_beach")});
}

TEST_F(LessonFormTest, TheFormPreviewsTheKeysOfItsControls)
{
    RecordingForm form;
    // The form is the parent and deletes the box.
    auto *box = new QLineEdit(&form);
    for (int key : {Qt::Key_A, Qt::Key_F9}) {
        // A line edit inserts the event's text, not its key code, so the "a" has to be given here;
        // F9 carries none.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(form.keys, (QList<int>{Qt::Key_A, Qt::Key_F9}));
    EXPECT_EQ(box->text(), QStringLiteral("a")) << "a key the form does not swallow reaches its control";
}

} // namespace
