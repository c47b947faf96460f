// The main program's message box: questions, answers, language and layout.
#include "kld_fixture.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/widgets/published_caption.h"
#include "shared_state.h"

#include <QApplication>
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
        EXPECT_EQ(box->Lab[0]->isVisibleTo(box), c.question);
        EXPECT_EQ(box->Lab[1]->isVisibleTo(box), c.question);
        EXPECT_EQ(box->Lab[2]->isVisibleTo(box), !c.question);
        box->Lab_Click(2);
    }
}

TEST_F(MessageBox, AnswersByButtonAndKey)
{
    const struct {
        const char *text;
        bool before;
        std::function<void(MBox *)> answer;
        bool after;
    } cases[] = {
        {"Go on?", false, [](MBox *b) { b->Lab_Click(0); }, true},
        {"Go on?", true, [](MBox *b) { b->Lab_Click(1); }, false},
        {"Done.", true, [](MBox *b) { b->Lab_Click(2); }, false},
        {"Go on?", false, [](MBox *b) { b->Form_KeyDown(Qt::Key_Return); }, true},
        {"Done.", true, [](MBox *b) { b->Form_KeyDown(Qt::Key_Return); }, false},
        // Esc answers as Cancel, even after an earlier OK.
        {"Go on?", true, [](MBox *b) { b->Form_KeyDown(Qt::Key_Escape); }, false},
        {"Go on?", true, [](MBox *b) { b->Form_KeyDown(Qt::Key_A); }, true},
    };
    for (const auto &c : cases) {
        state().MessageAnswer = c.before;
        MBox *box = open(QString::fromLatin1(c.text));
        c.answer(box);
        EXPECT_EQ(state().MessageAnswer, c.after) << c.text;
        box->close();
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

TEST_F(MessageBox, LongerTextsMakeATallerBoxWithTheButtonsAtTheBottom)
{
    int previousHeight = 0;
    for (int repeat : {1, 8, 20}) {
        MBox *box = open(QStringLiteral("A line of the message text. ").repeated(repeat));
        EXPECT_GT(box->height(), previousHeight);
        previousHeight = box->height();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(box->Cmd[i]->y(), box->height() - 70);
            EXPECT_EQ(box->Lab[i]->y(), box->height() - 59);
        }
        EXPECT_LE(box->Msg->geometry().bottom(), box->Cmd[0]->y());
        box->close();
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
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(state().MessageAnswer);
}
