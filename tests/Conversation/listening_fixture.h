#pragma once
// The listening form and the idle monitor under test: the built KLDRES speaks and writes the level
// texts, stand-ins take the place of the speech and number players and of the main program, and one
// log holds both, in the order they happened: the recordings KLDRES played ("$LEVEL") and the
// stand-ins' starts ("KLDNBRE|7"). The forms' timers never tick by themselves: the test runs each
// armed step, as its tick would.
#include "conversation_fixture.h"

#include "listening_form.h"

#include "platform/form_timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

namespace kld::test {

class ListeningTest : public ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        installResourceProgram();
        for (const char *program : {"KLDE", "KLDS", "KLDNBRE", "KLDNBRS", "KLD"})
            installStub(QString::fromLatin1(program));
    }

    // The learner with a code and a start level, and the listening form loaded for them.
    conversation::Conversation *startListening(long code, const QVariant &startLevel)
    {
        addLearner(code);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), startLevel);
        return form = new conversation::Conversation;
    }

    // Runs the step armed on the timer, as its tick would; false (and a failure) when none is armed.
    bool tick(platform::FormTimer *timer, void (conversation::Conversation::*handler)())
    {
        EXPECT_GT(timer->interval(), 0) << "no step armed (Tag " << timer->tag().toStdString() << ")";
        if (timer->interval() <= 0)
            return false;
        (form->*handler)();
        return true;
    }
    // The sentence prepared by the last step: put on the form, then spoken.
    void speakPreparedSentence()
    {
        ASSERT_EQ(form->Timer2->tag(), QStringLiteral("PlayWave"));
        tick(form->Timer2, &conversation::Conversation::Timer2_Timer);
        ASSERT_EQ(form->Timer2->tag(), QStringLiteral("FieldsShow"));
        tick(form->Timer2, &conversation::Conversation::Timer2_Timer);
    }
    // From loading to the first sentence spoken: the sentence prepared, the form shown, spoken.
    void speakFirstSentence()
    {
        tick(form->Timer2, &conversation::Conversation::Timer2_Timer);
        tick(form->Timer1, &conversation::Conversation::Timer1_Timer);
        ASSERT_EQ(form->Timer2->tag(), QStringLiteral("FieldsShow"));
        tick(form->Timer2, &conversation::Conversation::Timer2_Timer);
    }
    // The pause window runs out: the next sentence (or level) is prepared and spoken.
    void speakNextSentence()
    {
        ASSERT_EQ(form->Timer3->tag(), QStringLiteral("NextRecord"));
        tick(form->Timer3, &conversation::Conversation::Timer3_Timer);
        speakPreparedSentence();
    }
    // Listening from the start level until sentence n has been spoken.
    void listenUntilSentence(int n)
    {
        speakFirstSentence();
        for (int i = 2; i <= n; ++i)
            speakNextSentence();
    }

    void typeKey(int key, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(form->T5, &press); // the form previews the keys of its controls
    }

    // What was heard and started since the last clearHeard(), pauses left out.
    QStringList heard() const
    {
        static const QRegularExpression pause(QStringLiteral("^\\$\\d+MS$"));
        QStringList items = traced();
        items.removeIf([](const QString &item) { return pause.match(item).hasMatch(); });
        return items;
    }
    // Everything, pauses included.
    QStringList heardWithPauses() const { return traced(); }
    void clearHeard() { QFile::remove(work.filePath(QStringLiteral("trace.txt"))); }

    int sentence() const { return form->SortOrder->text().toInt(); }
    int level() const { return form->Level1->text().toInt(); }
    QString buttonRole() const { return conversation::tag(form->BtnRestart[2]); }

    conversation::Conversation *form = nullptr;

private:
    // Ticks that come due are held: only the test runs the forms' steps.
    platform::TickHold m_noTicks;
    // The stand-ins log their starts into the sound trace, so that one log keeps the order.
    ScopedEnv m_oneLog{"KLDC_STUB_LOG", QFile::encodeName(work.filePath(QStringLiteral("trace.txt")))};
};

} // namespace kld::test
