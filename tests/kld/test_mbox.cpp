// The main program's message box: MessageText in, MessageAnswer out, over the course's shared box
// (whose variants are tested in tests/shared/forms).
#include "kld_fixture.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWindow>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kld;

namespace {

// The box takes no text argument, so open() writes the text to the shared state first and then
// shows the box. It opens modeless so that the test gets the pointer back at once and can drive
// the box itself.
class MessageBox : public test::KldTest {
protected:
    MBox *open(const QString &text)
    {
        state().MessageText = text;
        return ShowMBox(Modality::Modeless);
    }
};

} // namespace

TEST_F(MessageBox, AQuestionMarkAnywhereMakesAQuestion)
{
    // The question mark may stand anywhere: the third text has it in the middle and ends with a
    // full stop, so a check of the last character alone would miss it. A question shows Lab[0] and
    // Lab[1], and a plain statement shows only Lab[2].
    const struct {
        const char *text;
        bool question;
    } cases[] = {
        {"Delete this user?", true},
        {"¿Quieres empezar de nuevo?", true},
        {"Is it? Yes. Click OK.", true},
        {"Your level is finished.", false},
    };
    for (const auto &c : cases) {
        MBox *box = open(QString::fromUtf8(c.text));
        EXPECT_EQ(box->isQuestion(), c.question) << c.text;
        EXPECT_EQ(box->Msg->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->Lab[0]->isVisibleTo(box), c.question);
        EXPECT_EQ(box->Lab[1]->isVisibleTo(box), c.question);
        EXPECT_EQ(box->Lab[2]->isVisibleTo(box), !c.question);
        // The handler is called directly, so it also runs for the questions, where Lab[2] is
        // hidden.
        box->Lab_Click(2);
    }
}

TEST_F(MessageBox, AnswersByButtonKeyOrCloseAndNeverCarriesAnEarlierTrue)
{
    // The Return key depends on the kind of box: it gives true for a question and false for a
    // statement. Escape and a close from outside both count as a no.
    const struct {
        const char *text;
        std::function<void(MBox *)> answer;
        bool after;
    } cases[] = {
        {"Go on?", [](MBox *b) { b->Lab_Click(0); }, true},
        {"Go on?", [](MBox *b) { b->Lab_Click(1); }, false},
        {"Done.", [](MBox *b) { b->Lab_Click(2); }, false},
        {"Go on?", [](MBox *b) { b->Form_KeyDown(Qt::Key_Return); }, true},
        {"Done.", [](MBox *b) { b->Form_KeyDown(Qt::Key_Return); }, false},
        {"Go on?", [](MBox *b) { b->Form_KeyDown(Qt::Key_Escape); }, false},
        {"Go on?",
         [](MBox *b) {
             QCloseEvent close;   // the window manager's close, Alt+F4
             // The event goes to the native window rather than the widget, which is the way a
             // close from the window manager arrives. sendEvent delivers it before returning, so
             // an event on the stack is enough.
             QApplication::sendEvent(b->windowHandle(), &close);
         },
         false},
    };
    for (const auto &c : cases) {
        // With true already in place, the five cases that expect false pass only if the box writes
        // false itself.
        state().MessageAnswer = true;   // left by an earlier OK
        MBox *box = open(QString::fromLatin1(c.text));
        c.answer(box);
        EXPECT_EQ(state().MessageAnswer, c.after) << c.text;
        EXPECT_FALSE(box->isVisible());
        test::closeAllForms();
    }
}

TEST_F(MessageBox, SpanishInterfaceCaptions)
{
    // The limit lies between 2 and 3: codes 0 to 2 give "Cancel" and codes 3 and 4 give
    // "Cancelar". The message is the same Spanish text each time, so the captions must follow the
    // learner code and not the language of the message.
    for (long code : {0L, 1L, 2L, 3L, 4L}) {
        state().LearnerCode = code;
        MBox *box = open(QStringLiteral("¿Seguro?"));
        EXPECT_EQ(platform::formCaption(box), code > 2 ? QStringLiteral("El Método Quorvin") : QStringLiteral("KLD"));
        EXPECT_EQ(box->Lab[1]->text(), code > 2 ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
        EXPECT_EQ(box->Lab[0]->text(), QStringLiteral("OK"));
        box->close();
    }
}

TEST_F(MessageBox, ThePointerGoesOnTheMiddleOfTheFirstButtonAndIsRemembered)
{
    // One statement and one question, because the first visible button differs: Cmd[2] for the
    // statement, Cmd[0] for the question.
    for (const char *text : {"Done.", "Add this user?"}) {
        MBox *box = open(QString::fromLatin1(text));
        QFrame *first = box->isQuestion() ? box->Cmd[0] : box->Cmd[2];
        // The remembered pointer is in screen coordinates, so the middle is mapped to them too.
        // QRect::center() rounds down, for example to 39 for a width of 80, hence the tolerance of
        // one pixel below.
        const QPoint middle = first->mapToGlobal(first->rect().center());
        EXPECT_NEAR(state().PointerX, middle.x(), 1) << text;
        EXPECT_NEAR(state().PointerY, middle.y(), 1) << text;
        box->close();
    }
}

// A click where the box puts the pointer answers, and so does a click anywhere on a button's face.
TEST_F(MessageBox, AClickWithoutMovingThePointerAnswers)
{
    // A negative fraction means "use the remembered pointer". Otherwise 0.1 and 0.15 on a face of
    // 100 by 40 would give the point (10, 6).
    const struct {
        const char *text;
        int button;      // the face clicked
        QPointF place;   // where on it, as fractions of its size; nothing: where the pointer is
        bool answer;
    } cases[] = {
        {"Add this user?", 0, {-1, -1}, true},
        {"Done.", 2, {-1, -1}, false},
        {"Add this user?", 0, {0.1, 0.15}, true},   // a corner of the face, off the word
        {"Add this user?", 1, {0.9, 0.85}, false},
    };
    for (const auto &c : cases) {
        // Starting from the opposite of the expected answer makes a click that does nothing fail
        // the check.
        state().MessageAnswer = !c.answer;
        QPointer<MBox> box = open(QString::fromLatin1(c.text));   // an answered box may be gone
        QWindow *window = box->windowHandle();
        ASSERT_NE(window, nullptr);
        QPoint local;
        if (c.place.x() < 0) {
            // PointerX and PointerY were set while the box opened and are screen coordinates, but
            // the simulated click needs a position inside the window.
            local = window->mapFromGlobal(QPoint(qRound(state().PointerX), qRound(state().PointerY)));
        } else {
            QFrame *face = box->Cmd[c.button];
            local = face->mapTo(box, QPoint(qRound(face->width() * c.place.x()), qRound(face->height() * c.place.y())));
        }
        // The click is sent to the window and not to a chosen widget, so Qt finds the widget under
        // the point, as it does for a real click.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, local);
        EXPECT_TRUE(box.isNull() || !box->isVisible()) << c.text << " button " << c.button;
        EXPECT_EQ(state().MessageAnswer, c.answer) << c.text << " button " << c.button;
        test::closeAllForms();
    }
}

TEST_F(MessageBox, ModelessReturnsAtOnceAndModalWaitsWhileTimersTick)
{
    MBox *box = open(QStringLiteral("Working."));
    EXPECT_TRUE(box->isVisible());
    box->close();

    platform::FormTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &platform::FormTimer::tick, [&ticks] { ++ticks; });
    ticker.setInterval(10);
    ticker.setEnabled(true);
    // This must be set up before the modal call, which does not return until the box is answered.
    // It fires inside the box's wait and searches the top-level widgets, since ShowMBox has not
    // yet handed back a pointer.
    QTimer::singleShot(300, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<MBox *>(widget))
                open->Lab_Click(0);
    });
    state().MessageText = QStringLiteral("Continue?");
    QElapsedTimer clock;
    clock.start();
    ShowMBox(Modality::Modal);
    // The clock starts slightly after the 300 ms timer, so the measured wait can be a little under
    // 300. An early return would still fall far below 250.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_GT(ticks, 0) << "timers keep ticking while a modal box waits";
    EXPECT_TRUE(state().MessageAnswer);
}

TEST_F(MessageBox, NothingShowsAfterTheProgramHasEnded)
{
    state().MessageAnswer = true;
    forms::endProgram();
    state().MessageText = QStringLiteral("Do you want to quit The Quorvin Method?");
    // A modal call must come back here without waiting, because nothing in this test would answer
    // the box. Both calls give a null pointer, and the true set above must have become false.
    EXPECT_EQ(ShowMBox(Modality::Modal), nullptr);
    EXPECT_EQ(ShowMBox(Modality::Modeless), nullptr);
    EXPECT_FALSE(state().MessageAnswer);
    // A box object may still exist after the end of the program; the rule is only that it is not
    // visible.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MBox *>(widget)) {
            EXPECT_FALSE(widget->isVisible());
        }
    }
}
