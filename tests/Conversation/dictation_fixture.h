#pragma once
// The dictation test form under test: a learner at a level, the real KLDRES (level texts, prompts in
// the sound trace), stand-ins for the players and the main program (their starts logged), the
// shuffle's clock set by the test, and the form's timers driven by the test one tick at a time.
#include "conversation_fixture.h"
#include "support/session.h"

#include "conversation_state.h"
#include "test_form.h"

#include "platform/form_timer.h"
#include "shared/forms/loaded_forms.h"
#include "shared/lessons/person_order.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kld::test {

// Level 1 as the course holds it (data/conversation/C1.txt).
inline const QStringList kLevelOneEnglish{QStringLiteral("Good morning."), QStringLiteral("How are you?"),
                                          QStringLiteral("Very well, thanks."), QStringLiteral("Thanks a lot."),
                                          QStringLiteral("See you tomorrow.")};
inline const QStringList kLevelOneSpanish{QStringLiteral("Buenos días."), QStringLiteral("¿Cómo estás?"),
                                          QStringLiteral("Muy bien, gracias."), QStringLiteral("Muchas gracias."),
                                          QStringLiteral("Hasta mañana.")};

using TestForm = conversation::Test;

class DictationTest : public ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        person_order::shared() = person_order::State();
        person_order::setClock([this] { return second; });
        installResourceProgram();
        for (const char *program : {"KLDE", "KLDS", "KLDNBRE", "KLDNBRS", "KLDCompRES", "KLD"})
            installStub(QString::fromLatin1(program));
    }
    void TearDown() override
    {
        person_order::setClock({});
        ConversationTest::TearDown();
    }

    // Loads the form for a learner of that code at that level; its timers are driven by the test.
    conversation::Test *load(long learnerCode, int level = 1, bool compliments = false)
    {
        conversation::state() = conversation::ConversationState();
        if (learnerColumn(QStringLiteral("UserID")).isValid())
            setLearnerColumn(QStringLiteral("LearningLanguage"), qlonglong(learnerCode));
        else
            addLearner(learnerCode);
        setLearnerColumn(QStringLiteral("ConvStartLevel"), level);
        setLearnerColumn(QStringLiteral("AllowCompliments"), compliments);
        auto *form = forms::loadForm<conversation::Test>(QStringLiteral("Test"));
        for (platform::FormTimer *timer : {form->Timer1, form->Timer2, form->Timer3, form->Timer4})
            timer->setEnabled(false);
        return form;
    }

    // The tick of a timer armed with this tag and interval.
    template <typename Handler>
    void tick(conversation::Test *form, platform::FormTimer *timer, const QString &tag, int interval, Handler handler)
    {
        ASSERT_EQ(timer->tag(), tag);
        ASSERT_EQ(timer->interval(), interval) << tag.toStdString();
        (form->*handler)();
    }

    // Shows the form as its start-up tick does and makes it the active window.
    void startUp(conversation::Test *form)
    {
        tick(form, form->Timer1, QStringLiteral("Startup"), 1000, &conversation::Test::Timer1_Timer);
        form->activateWindow();
        QApplication::setActiveWindow(form);
    }

    // The sentence chosen last: its words, then its boxes enabled and the sentence spoken.
    void presentSentence(conversation::Test *form)
    {
        tick(form, form->Timer2, QStringLiteral("PlayWave"), 1000, &conversation::Test::Timer2_Timer);
        tick(form, form->Timer2, QStringLiteral("FieldsShow"), 100, &conversation::Test::Timer2_Timer);
    }

    static void press(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &event);
    }

    // Types each word into its box and presses Enter after it, as a learner does.
    static void answer(conversation::Test *form, const QString &sentence)
    {
        const QStringList words = sentence.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            QLineEdit *box = form->word(i + 1);
            box->setFocus();
            box->setText(words.at(i));
            press(box, Qt::Key_Return, QStringLiteral("\r"));
        }
    }

    // Lets the form's timers run by themselves until the condition holds or the bound passes.
    template <typename Condition>
    static bool runUntil(Condition condition, int boundMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < boundMs)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // What was traced or started from index `from` on.
    QStringList tracedFrom(qsizetype from) const { return traced().mid(from); }
    QStringList startsFrom(qsizetype from) const { return starts().mid(from); }

    int second = 45;
};

using test::inOrder;

} // namespace kld::test
