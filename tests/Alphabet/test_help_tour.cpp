// The spoken help tour: its requests and the pointer's targets in order, the paused state it
// leaves, and Esc in its middle.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "alphabet_state.h"
#include "platform/captions.h"
#include "shared/forms/loaded_forms.h"
#include "speech.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;

namespace {

using HelpTour = test::AlphabetTest;

TEST_F(HelpTour, SpeaksAndShowsEachPartInTurnAndLeavesTheAlphabetPaused)
{
    struct Case {
        long code;
        QStringList asked;
        QList<int> targets;
    };
    const Case cases[] = {
        {1,
         {QStringLiteral("$AlphabetHelp1"), QStringLiteral("$likethis"), QStringLiteral("A"), QStringLiteral("Airplane"),
          QStringLiteral("$AlphabetHelp3"), QStringLiteral("$likethis"), QStringLiteral("Airplane"),
          QStringLiteral("$AlphabetHelp2"), QStringLiteral("$likethis"), QStringLiteral("Airplane"),
          QStringLiteral("$AlphabetHelp5"), QStringLiteral("$AlphabetHelp6")},
         {3, 4, 5, 0}},
        {2,
         {QStringLiteral("$AlphabetHelp1"), QStringLiteral("$likethis"), QStringLiteral("A_S"),
          QStringLiteral("Airplane_S"), QStringLiteral("Airplane"), QStringLiteral("$AlphabetHelp3"),
          QStringLiteral("$likethis"), QStringLiteral("Airplane_S"), QStringLiteral("$AlphabetHelp2"),
          QStringLiteral("$likethis"), QStringLiteral("Airplane_S"), QStringLiteral("$AlphabetHelp4"),
          QStringLiteral("$likethis"), QStringLiteral("Airplane"), QStringLiteral("$AlphabetHelp5"),
          QStringLiteral("$AlphabetHelp6")},
         {3, 4, 5, 6, 0}},
    };
    for (const Case &c : cases) {
        Alphabet *form = start(c.code, QStringLiteral("Learner %1").arg(c.code));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
        requests.clear();
        pointerTargets.clear();
        form->Lab_Click(2);
        EXPECT_EQ(requests, c.asked) << c.code;
        EXPECT_EQ(pointerTargets, c.targets) << c.code;
        EXPECT_EQ(form->mainState(), QStringLiteral("Go"));
        EXPECT_EQ(form->Tag, QStringLiteral("NotHelping"));
        EXPECT_TRUE(form->LabPrompt->text().startsWith(QStringLiteral("Go - "))) << form->LabPrompt->text().toStdString();
        for (QLabel *button : form->Lab)
            EXPECT_TRUE(button->isEnabled());

        // The next press goes on with A, as the run before had finished.
        requests.clear();
        form->Lab_Click(0);
        ASSERT_TRUE(tick(form));
        EXPECT_EQ(form->letterText(), QStringLiteral("A"));
        test::unloadAll();
    }
}

// Esc in the middle of the tour: the tour stops at its next part, the program goes back to the
// main program, and nothing more is said.
TEST_F(HelpTour, EscInItsMiddleEndsTheProgramCleanly)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
    requests.clear();
    alphabet::speech::setRecorder([this, form](const QString &request) {
        requests << request;
        if (requests.size() == 3) { // the letter A: Esc is pressed while it is said
            QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                            QStringLiteral("\x1b")));
        }
    });
    form->Lab_Click(2);
    EXPECT_EQ(requests.size(), 3);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDAPP")));
    EXPECT_EQ(mainProgramStarts(1), QStringList{QStringLiteral("[]")});
}

// Keys act during the tour as at any other time: a letter shows its letter, Enter runs the
// alphabet again. The tour still says all its parts and leaves the presentation paused.
TEST_F(HelpTour, KeysActInItsMiddleAndItStillEndsPaused)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
    bool pressed = false;
    alphabet::speech::setRecorder([this, form, &pressed](const QString &request) {
        requests << request;
        if (!pressed) { // while the tour's first part is said
            pressed = true;
            for (const auto &[key, text] : {std::pair{Qt::Key_B, "b"}, std::pair{Qt::Key_Return, "\r"}})
                QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier,
                                                                QString::fromLatin1(text)));
        }
    });
    requests.clear();
    form->Lab_Click(2);
    EXPECT_EQ(requests.mid(1, 2), (QStringList{QStringLiteral("B"), QStringLiteral("Bear")}));
    for (const char *part : {"$AlphabetHelp1", "$AlphabetHelp2", "$AlphabetHelp3", "$AlphabetHelp5", "$AlphabetHelp6"})
        EXPECT_TRUE(requests.contains(QString::fromLatin1(part))) << part;
    EXPECT_EQ(requests.last(), QStringLiteral("$AlphabetHelp6"));
    EXPECT_EQ(form->mainState(), QStringLiteral("Go"));
    EXPECT_EQ(form->Tag, QStringLiteral("NotHelping"));

    // The run that Enter started hides the strip, then waits for the main button: no letter follows.
    requests.clear();
    runUntil(form, [] { return false; }, 200);
    EXPECT_EQ(requests, QStringList{QStringLiteral("$LetsStart")});
    EXPECT_EQ(form->mainState(), QStringLiteral("Go"));
    EXPECT_EQ(form->Timer1->interval(), 0);
}

} // namespace
