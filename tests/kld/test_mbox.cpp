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
#include <QWindow>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kld;

namespace {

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
        box->Lab_Click(2);
    }
}

TEST_F(MessageBox, AnswersByButtonKeyOrCloseAndNeverCarriesAnEarlierTrue)
{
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
             QApplication::sendEvent(b->windowHandle(), &close);
         },
         false},
    };
    for (const auto &c : cases) {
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
    for (long code : {0L, 1L, 2L, 3L, 4L}) {
        state().LearnerCode = code;
        MBox *box = open(QStringLiteral("¿Seguro?"));
        EXPECT_EQ(platform::formCaption(box), code > 2 ? QStringLiteral("El Método Quorvin") : QStringLiteral("KLD"));
        EXPECT_EQ(box->Lab[1]->text(), code > 2 ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
        EXPECT_EQ(box->Lab[0]->text(), QStringLiteral("OK"));
        box->close();
    }
}

TEST_F(MessageBox, ThePointerGoesOnTheFirstButtonAndIsRemembered)
{
    MBox *box = open(QStringLiteral("Done."));
    const QPoint face = box->Cmd[0]->mapToGlobal(QPoint(box->Cmd[0]->width() / 2, 0));
    const QPoint word = box->Lab[0]->mapToGlobal(QPoint(0, 0));
    EXPECT_NEAR(state().PointerX, face.x(), 1);
    EXPECT_NEAR(state().PointerY, word.y() + 1.2 * box->Lab[0]->height(), 1);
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
    QTimer::singleShot(300, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<MBox *>(widget))
                open->Lab_Click(0);
    });
    state().MessageText = QStringLiteral("Continue?");
    QElapsedTimer clock;
    clock.start();
    ShowMBox(Modality::Modal);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_GT(ticks, 0) << "timers keep ticking while a modal box waits";
    EXPECT_TRUE(state().MessageAnswer);
}

TEST_F(MessageBox, NothingShowsAfterTheProgramHasEnded)
{
    state().MessageAnswer = true;
    forms::endProgram();
    state().MessageText = QStringLiteral("Do you want to quit The Quorvin Method?");
    EXPECT_EQ(ShowMBox(Modality::Modal), nullptr);
    EXPECT_EQ(ShowMBox(Modality::Modeless), nullptr);
    EXPECT_FALSE(state().MessageAnswer);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MBox *>(widget)) {
            EXPECT_FALSE(widget->isVisible());
        }
    }
}
