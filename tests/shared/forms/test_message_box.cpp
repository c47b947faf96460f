// The course's message box in each program's variant: buttons, pictures, captions, answers, height.
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QCursor>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kld::forms;

namespace {

// A box that records the pictures it is asked for.
class RecordingBox : public MessageBox {
public:
    using MessageBox::MessageBox;
    // The names in the order they were asked for, so a second load of the same picture shows up as
    // well.
    QStringList pictures;

protected:
    // Notes the name and then lets the real method load the picture. This works only if the box
    // loads its picture after construction: in C++ a virtual call made in the base constructor
    // would not reach this override.
    void loadPicture(QLabel *icon, const QString &name) override
    {
        pictures << name;
        MessageBox::loadPicture(icon, name);
    }
};

// What one program's box is expected to show. The texts are written out here instead of being read
// from the variant, so a wrong text in a variant is noticed.
struct Program {
    const char *name;
    const MessageBoxVariant &variant;
    const char *caption;         // at design, for learner codes 1 and 2
    const char *spanishCancel;   // for codes 3 and 4
    const char *singleWord;
    bool pictures;
    bool enterOnSingleAnswersOk;
};

// The diploma stands apart twice: its single button reads "Other", and Enter on that button
// answers True. The tests that loop over this table rely on those two columns for the exceptions.
const Program kPrograms[] = {
    {"main", boxes::mainProgram(), "KLD", "Cancelar", "OK", false, false},
    {"conversation", boxes::conversation(), "The Quorvin Method", "Cancela", "OK", true, false},
    {"alphabet", boxes::alphabet(), "The Quorvin Method", "Cancela", "OK", true, false},
    {"uninstaller", boxes::uninstaller(), "KLD", "Cancelar", "OK", false, false},
    {"diploma", boxes::diploma(), "The Quorvin Method", "Cancelar", "Other", true, true},
};

// Opens boxes without waiting for an answer, so a test can press their buttons itself, and clears
// away the ones that are left.
class CourseBoxes : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Tests that end the program leave that state behind, and boxes do not show while it
        // lasts. Without the reset the tests that run afterwards would get no box.
        resetProgramEnded();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        // deleteLater merely queues the deletion, and no event loop runs between tests, so the
        // queued deletions are carried out by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A modeless box returns at once. The pointer that comes back is the box created here, which
    // makes the cast valid; it is null once the program is ending.
    RecordingBox *open(const MessageBoxVariant &variant, const QString &text, long code, AnswerSlot slot)
    {
        return static_cast<RecordingBox *>(
            showMessageBox(new RecordingBox(variant, text, code, slot), Modality::Modeless));
    }

    // Skips hidden boxes, since a closed one may still wait in the list of top-level widgets for
    // its deletion.
    static QList<MessageBox *> openBoxes()
    {
        QList<MessageBox *> boxes;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<MessageBox *>(widget); box && box->isVisible())
                boxes << box;
        }
        return boxes;
    }
};

} // namespace

TEST_F(CourseBoxes, EachProgramsBoxShowsItsButtonsPictureAndCaption)
{
    for (const Program &program : kPrograms) {
        // A question mark anywhere makes a question: the second text has it in the middle and ends
        // with a full stop.
        for (const char *text : {"¿Borrar este alumno?", "Is it? Yes. Click OK.", "Error # 3021 No current record."}) {
            for (long code : {1L, 2L, 3L, 4L}) {
                SCOPED_TRACE(QStringLiteral("%1, \"%2\", code %3").arg(program.name, text).arg(code).toStdString());
                const bool question = QString::fromUtf8(text).contains(QLatin1Char('?'));
                RecordingBox *box = open(program.variant, QString::fromUtf8(text), code, {});
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->isQuestion(), question);
                // Index 0 and 1 are the two buttons of a question, index 2 is the single button of
                // a report. isVisibleTo asks about the widget's own state relative to the box.
                for (int i : {0, 1}) {
                    EXPECT_EQ(box->Cmd[i]->isVisibleTo(box), question);
                    EXPECT_EQ(box->Lab[i]->isVisibleTo(box), question);
                }
                EXPECT_EQ(box->Lab[2]->isVisibleTo(box), !question);
                EXPECT_EQ(box->Lab[0]->text(), QStringLiteral("OK"));
                // The learner code chooses the language: 1 and 2 give "Cancel", 3 and 4 the
                // Spanish word, which is not the same in all programs.
                EXPECT_EQ(box->Lab[1]->text(), code > 2 ? QString::fromUtf8(program.spanishCancel) : QStringLiteral("Cancel"));
                EXPECT_EQ(box->Lab[2]->text(), QString::fromUtf8(program.singleWord));
                EXPECT_EQ(kld::platform::formCaption(box),
                          code > 2 ? QStringLiteral("El Método Quorvin") : QString::fromUtf8(program.caption));
                if (program.pictures) {
                    // Comparing the whole list also proves that exactly one picture was loaded.
                    EXPECT_EQ(box->pictures, QStringList{question ? QStringLiteral("QMark_Pic") : QStringLiteral("Exclamation_Pic")});
                    ASSERT_NE(box->IconImage, nullptr);
                    EXPECT_TRUE(box->IconImage->isVisibleTo(box));
                } else {
                    EXPECT_TRUE(box->pictures.isEmpty());
                    EXPECT_EQ(box->IconImage, nullptr);
                }
                // Closes the box before the next turn; 5 programs, 3 texts and 4 codes make 60
                // boxes.
                box->Form_KeyDown(Qt::Key_Escape);
            }
        }
    }
}

TEST_F(CourseBoxes, EveryBoxAnswersAlikeAndNeverCarriesAnEarlierAnswer)
{
    // Each box opens on a True left by an earlier box; only OK of a question may leave True.
    const struct {
        const char *text;
        const char *how;
        std::function<void(MessageBox *)> act;
        bool answer;   // the diploma's Enter in a single-button box differs: see below
    } cases[] = {
        {"Go on?", "OK", [](MessageBox *b) { b->Lab_Click(0); }, true},
        {"Go on?", "Cancel", [](MessageBox *b) { b->Lab_Click(1); }, false},
        {"Done.", "single button", [](MessageBox *b) { b->Lab_Click(2); }, false},
        {"Go on?", "Enter", [](MessageBox *b) { b->Form_KeyDown(Qt::Key_Return); }, true},
        {"Done.", "Enter", [](MessageBox *b) { b->Form_KeyDown(Qt::Key_Enter); }, false},
        {"Go on?", "Esc", [](MessageBox *b) { b->Form_KeyDown(Qt::Key_Escape); }, false},
        {"Go on?", "window manager's close",
         [](MessageBox *b) {
             QCloseEvent close;
             // Sent to the native window and not to the widget, because that is where a close
             // request from the window system arrives.
             QApplication::sendEvent(b->windowHandle(), &close);
         },
         false},
        {"Go on?", "another key (box stays open)", [](MessageBox *b) { b->Form_KeyDown(Qt::Key_A); }, false},
    };
    for (const Program &program : kPrograms) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: \"%2\" %3").arg(program.name, c.text, c.how).toStdString());
            // Stands for the True of an earlier box. Starting from false would hide a box that
            // forgets to reset it.
            bool answer = true;
            MessageBox *box = open(program.variant, QString::fromLatin1(c.text), 1, AnswerSlot(&answer));
            EXPECT_FALSE(answer) << "the answer is reset as the box opens";
            c.act(box);
            // Here the box is used after the action may have closed it. That works because its
            // deletion waits for the deferred events sent at the end of the turn.
            const bool diplomaEnter = program.enterOnSingleAnswersOk && QLatin1String(c.how) == QLatin1String("Enter")
                                      && !box->isQuestion();
            EXPECT_EQ(answer, c.answer || diplomaEnter);
            // Needed for the case with another key, which leaves the box open.
            box->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(openBoxes().isEmpty());
}

TEST_F(CourseBoxes, TheUninstallersBoxAnswersOneOrZero)
{
    // The same slot type also takes an int. It starts at 1 so that the reset to 0 can be seen.
    int answer = 1;
    MessageBox *box = open(boxes::uninstaller(),
                           QStringLiteral("Are you sure you want to uninstall The Quorvin Method from this computer?"), 3,
                           AnswerSlot(&answer));
    EXPECT_EQ(answer, 0);
    box->Lab_Click(0);
    EXPECT_EQ(answer, 1);
    open(boxes::uninstaller(), QStringLiteral("The Program was successfully uninstalled."), 3, AnswerSlot(&answer))
        ->Lab_Click(2);
    // The 1 from the question before is gone: opening the second box reset it, and its single
    // button does not set it again.
    EXPECT_EQ(answer, 0);
}

TEST_F(CourseBoxes, ABoxLeftOpenNeverOverwritesTheAnswerOfALaterOne)
{
    bool answer = false;
    // Stays open while a second box writes to the same variable. Closing it afterwards counts as
    // no answer, and that must not turn the later True back into False.
    MessageBox *report = open(boxes::mainProgram(), QStringLiteral("Main Error # 5 On Main"), 1, AnswerSlot(&answer));
    open(boxes::mainProgram(), QStringLiteral("Delete this user?"), 1, AnswerSlot(&answer))->Lab_Click(0);
    EXPECT_TRUE(answer);
    report->close();
    EXPECT_TRUE(answer);
}

TEST_F(CourseBoxes, HeightFollowsEachProgramsRule)
{
    // Worked by hand from the rule: k = design height / (design height in pixels - 23); lines =
    // length / font size + counted carriage returns; content = (text height + padding + 40) x k;
    // gap = button top - (text height + 23); extra = 700 - gap - k x lines; height = extra + content
    // + tail, in twips; the inner area is 23 pixels less and the buttons sit rowAboveBottom above its bottom.
    const struct {
        const MessageBoxVariant &variant;
        const char *text;
        double points;
        int textHeight;
        int inner;
        int row;
    } cases[] = {
        {boxes::mainProgram(), "Hello.", 18, 29, 155, 85},
        {boxes::mainProgram(), "\r\rHello.", 18, 29, 153, 83},
        {boxes::mainProgram(), "Hello.\r\r", 18, 29, 153, 83},   // carriage returns count anywhere
        {boxes::uninstaller(), "\rHello.", 18, 29, 154, 84},     // one carriage return: one line more
        {boxes::uninstaller(), "\r\rHello.", 18, 29, 153, 83},
        {boxes::uninstaller(), "Hello.\r\r", 18, 29, 155, 85},   // only among the first two characters
        {boxes::conversation(), "Error # 5 Bad.", 12, 19, 128, 68},
        {boxes::conversation(), "Hello.\r\r", 12, 29, 142, 82},
        {boxes::alphabet(), "Hello.\r\r", 12, 29, 142, 82},
        {boxes::diploma(), "Error.", 20.25, 33, 125, 65},
        {boxes::diploma(), "\r\rHello.", 20.25, 29, 118, 58},
        // A text far longer than its label is tall would put the buttons on it: they stay below.
        {boxes::mainProgram(), nullptr, 18, 29, 29 + 23 + 70, 29 + 23},
    };
    for (const auto &c : cases) {
        // A null text stands for 2000 letters, the case where the rule alone would put the buttons
        // on the text.
        const QString text = c.text ? QString::fromLatin1(c.text) : QString(2000, QLatin1Char('x'));
        // Font size and text height are passed in, so the expected pixels do not depend on the
        // fonts of the machine.
        const MessageBoxLayout layout = layOutMessageBox(c.variant, text, c.points, c.textHeight);
        EXPECT_EQ(layout.innerHeight, c.inner) << c.variant.designCaption.toStdString() << " " << text.left(20).toStdString();
        // The inner height less the button row is 70 for the main program and the uninstaller and
        // 60 for the others. The two carriage returns in the main program's second case take 2
        // pixels off both numbers, from 155 and 85 to 153 and 83.
        EXPECT_EQ(layout.buttonRow, c.row) << c.variant.designCaption.toStdString() << " " << text.left(20).toStdString();
    }
}

TEST_F(CourseBoxes, LongerTextsMakeATallerBoxWithTheButtonsBelowTheText)
{
    for (const Program &program : kPrograms) {
        int previousHeight = 0;
        // The sentence has 28 characters with its space, so the texts are 28, 224 and 560 long,
        // and the box must grow at each step.
        for (int repeat : {1, 8, 20}) {
            SCOPED_TRACE(QStringLiteral("%1 x%2").arg(program.name).arg(repeat).toStdString());
            MessageBox *box = open(program.variant, QStringLiteral("A line of the message text. ").repeated(repeat), 1, {});
            EXPECT_GT(box->height(), previousHeight);
            previousHeight = box->height();
            // 15 twips make one pixel at 96 dots per inch.
            EXPECT_EQ(box->width(), program.variant.designWidthTwips / 15);
            // All three places are checked, including those of the buttons that are hidden in a
            // box without a question.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(box->Cmd[i]->y(), box->height() - program.variant.rowAboveBottom);
                EXPECT_EQ(box->Lab[i]->y(), box->Cmd[i]->y() + 11);
            }
            EXPECT_LE(box->Msg->geometry().bottom(), box->Cmd[0]->y());
            box->close();
        }
    }
}

TEST_F(CourseBoxes, ThePointerGoesToTheFirstButtonWhereTheProgramAsksForIt)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        // A known place away from the box, so it can be seen whether the pointer was moved.
        QCursor::setPos(3, 4);
        MessageBox *box = open(program.variant, QStringLiteral("Done."), 1, {});
        // The depth is optional, and a variant without one must leave the pointer where it was.
        if (!program.variant.pointerDepth) {
            EXPECT_EQ(QCursor::pos(), QPoint(3, 4));
        } else {
            // Across: the middle of the single button's face; down: that far down its word, on
            // the button.
            const QPoint face = box->Cmd[2]->mapToGlobal(QPoint(0, 0));
            const QPoint word = box->Lab[2]->mapToGlobal(QPoint(0, 0));
            // The depth is a fraction of the word's height, measured from its top edge. The
            // tolerance of 1 pixel below covers rounding to whole pixels.
            const double down = *program.variant.pointerDepth * box->Lab[2]->height();
            EXPECT_NEAR(QCursor::pos().x(), face.x() + box->Cmd[2]->width() / 2.0, 1);
            EXPECT_NEAR(QCursor::pos().y(), word.y() + down, 1);
            EXPECT_TRUE(box->Cmd[2]->rect().contains(box->Cmd[2]->mapFromGlobal(QCursor::pos())));
        }
        box->close();
    }
}

TEST_F(CourseBoxes, NoBoxShowsOnceTheProgramIsEnding)
{
    bool answer = true;
    endProgram();
    QElapsedTimer clock;
    clock.start();
    // No one is there to answer, so a modal box that did open would hold the test here. The call
    // must return null at once and still reset the answer to False.
    EXPECT_EQ(showMessageBox(new MessageBox(boxes::mainProgram(), QStringLiteral("Go on?"), 1, AnswerSlot(&answer)),
                             Modality::Modal),
              nullptr);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(openBoxes().isEmpty());
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(CourseBoxes, AnOpenModalBoxClosesUnansweredWhenTheProgramEnds)
{
    bool answer = true;
    // The timer is started first because the call below does not return before the box closes; it
    // fires inside the event loop that the modal box runs.
    QTimer::singleShot(100, [] { endProgram(); });
    QElapsedTimer clock;
    clock.start();
    showMessageBox(new MessageBox(boxes::conversation(), QStringLiteral("Go on?"), 1, AnswerSlot(&answer)),
                   Modality::Modal);
    EXPECT_FALSE(answer);
    // A generous limit that allows for a slow machine, as the end comes after a tenth of a second.
    EXPECT_LT(clock.elapsed(), 10000);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openBoxes().isEmpty());
}
