// Keys and the instruction line: letter keys reach the letters already presented while the run is
// paused, all of them once it has finished; Enter and Space work the main button, also during the
// start-up; the instruction line in both languages.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "letter_label.h"
#include "alphabet_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;
using test::shown;

namespace {

// A key as the window system delivers it, with the character it gives.
void press(Alphabet *form, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form, &event);
}

using Keys = test::AlphabetTest;

TEST_F(Keys, LetterKeysReachThePresentedLettersWhilePausedAndAllOnceFinished)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(runUntilPresented(form, QStringLiteral("F")));
    form->Lab_Click(0); // pause
    requests.clear();
    press(form, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(requests, (QStringList{QStringLiteral("C"), QStringLiteral("Clock")}));
    EXPECT_EQ(form->LabMain->text(), QStringLiteral("Clock"));
    EXPECT_EQ(form->CurrChar->text(), QStringLiteral("C"));
    EXPECT_EQ(form->LabPrompt->text(), QStringLiteral("Go - Click or press ENTER or SPACE BAR to continue."));
    press(form, Qt::Key_X, QStringLiteral("x"));
    press(form, Qt::Key_Shift, QString());
    EXPECT_EQ(requests.size(), 2);

    // Running again: keys pick nothing.
    form->Lab_Click(0);
    ASSERT_TRUE(tick(form));
    requests.clear();
    press(form, Qt::Key_C, QStringLiteral("c"));
    EXPECT_TRUE(requests.isEmpty());

    ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
    for (const auto &[key, text, word] : {std::tuple{Qt::Key_C, "c", "Clock"}, std::tuple{Qt::Key_X, "X", "Xylophone"}}) {
        requests.clear();
        press(form, key, QString::fromLatin1(text));
        EXPECT_EQ(requests.value(1), QString::fromLatin1(word)) << text;
    }
    EXPECT_EQ(form->mainState(), QStringLiteral("Done"));
}

TEST_F(Keys, WhileAnExtraLetterIsTheLastPresentedNoLetterKeyWorks)
{
    Alphabet *form = start(3);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(runUntilPresented(form, QStringLiteral("CH")));
    form->Lab_Click(0);
    requests.clear();
    for (const char *key : {"a", "c", "z", "["})
        form->Form_KeyPress(key[0]);
    EXPECT_TRUE(requests.isEmpty());

    form->Lab_Click(0);
    ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
    requests.clear();
    form->Form_KeyPress('a');
    form->Form_KeyPress('['); // the place after Z: CH
    EXPECT_EQ(requests, (QStringList{QStringLiteral("A_S"), QStringLiteral("Airplane_S"), QStringLiteral("CH_S"),
                                     QStringLiteral("Jacket_S")}));
}

// Enter during the start-up starts the run at once; the start-up then neither pauses it nor
// welcomes the learner after the run's opening prompt.
TEST_F(Keys, EnterDuringTheStartUpGivesOneRunNotPaused)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tick(form)); // Startup
    ASSERT_TRUE(tick(form)); // the first strip letter
    press(form, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form->mainState(), QStringLiteral("Pause"));
    ASSERT_TRUE(runUntilPresented(form, QStringLiteral("B")));
    EXPECT_EQ(form->mainState(), QStringLiteral("Pause"));
    EXPECT_EQ(requests.count(QStringLiteral("$OK_Lets")), 1);
    EXPECT_FALSE(requests.contains(QStringLiteral("$WelcomeToAlphabet")));
    EXPECT_TRUE(form->Lab[0]->isEnabled() && form->Lab[1]->isEnabled());
    EXPECT_TRUE(form->ABC[0]->isHidden()); // no title over the letters

    // Space pauses, as the main button does.
    press(form, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(form->mainState(), QStringLiteral("Go"));
}

TEST_F(Keys, TheInstructionLineInBothLanguages)
{
    const QStringList english = {
        QStringLiteral("Go - Click or press ENTER or SPACE BAR to continue."),
        QStringLiteral("Close - Click to return to the main menu."),
        QStringLiteral("Help - Click to get help on using the Alphabet."),
        QStringLiteral("Pause - Click or press ENTER or SPACE BAR to pause."),
        QStringLiteral(" Click to start again from the beginning."),
    };
    const QStringList spanish = {
        QStringLiteral("Sigue - Da un clic o oprime ENTER o ESPACIO para continuar."),
        QStringLiteral("Cierra - Da un clic para volver al menú principal."),
        QStringLiteral("Ayuda - Da un clic para oír instrucciones."),
        QStringLiteral("Pausa - Da un clic o oprime ENTER o ESPACIO para pausar."),
        QStringLiteral("Da un clic para empezar otra vez desde el principio."),
    };
    for (const auto &[code, texts] : {std::pair{1L, english}, std::pair{4L, spanish}}) {
        Alphabet *form = start(code, QStringLiteral("Learner %1").arg(code));
        ASSERT_NE(form, nullptr);
        for (int prompt = 0; prompt <= 4; ++prompt) {
            form->ShowButtonPrompt(prompt);
            EXPECT_EQ(form->LabPrompt->text(), texts[prompt]) << code << " " << prompt;
            EXPECT_TRUE(shown(form->LabPrompt));
        }
        // While a run is going, the main button's instruction is the one that pauses.
        ASSERT_TRUE(runUntilPresented(form, QStringLiteral("A")));
        form->ShowButtonPrompt(0);
        EXPECT_EQ(form->LabPrompt->text(), texts[3]);
        form->LabPrompt->hide();
        form->Lab_MouseMove(0);
        EXPECT_EQ(form->LabPrompt->text(), texts[3]);
        test::unloadAll();
    }
}

// Moving back and forth over one button shows its instruction once; while paused it comes again
// after the chart has hidden the line.
TEST_F(Keys, TheButtonsInstructionShowsOnceUntilTheChartHidesIt)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(runUntilPresented(form, QStringLiteral("A")));
    form->Lab_Click(0); // paused
    form->Lab_MouseMove(1);
    EXPECT_EQ(form->LabPrompt->text(), QStringLiteral("Close - Click to return to the main menu."));
    form->LabPrompt->setText(QString());
    form->Lab_MouseMove(1);
    EXPECT_EQ(form->LabPrompt->text(), QString());
    form->FormPic_MouseMove();
    EXPECT_TRUE(form->LabPrompt->isHidden());
    form->Lab_MouseMove(1);
    EXPECT_EQ(form->LabPrompt->text(), QStringLiteral("Close - Click to return to the main menu."));
}

} // namespace
