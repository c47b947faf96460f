// The presentation driven step by step: the start-up, the strip hidden and shown, the letters in
// order with their opening prompts, the last letter's "Done" step, pause and Next, and what KLDAF
// is asked for each letter.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "alphabet_layout.h"
#include "alphabet_state.h"
#include "kldaf_resources.h"
#include "letter_label.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;
using test::shown;

namespace {

// The letters a run presented, from the letters' recordings among the requests.
QStringList presentedLetters(const QStringList &requests, bool englishAlphabet)
{
    const QStringList alphabetLetters =
        englishAlphabet ? kldaf::res::englishLetters() : kldaf::res::spanishLetters();
    QStringList letters;
    for (const QString &request : requests) {
        for (const QString &letter : alphabetLetters) {
            if (request == kldaf::res::letterRecording(letter, englishAlphabet))
                letters << letter;
        }
    }
    return letters;
}

bool stripShown(const Alphabet *form, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        if (form->LabSource[i]->isHidden())
            return false;
    }
    return true;
}

using Presentation = test::AlphabetTest;

TEST_F(Presentation, EachAlphabetRunsToItsLastLetterAndStartsAgain)
{
    struct Case {
        long code;
        QStringList letters;
        QString opening, repeat, lastLetter, welcome;
        int lastStripLetter;
    };
    const Case cases[] = {
        {1, kldaf::res::englishLetters(), QStringLiteral("$OK_Lets"), QStringLiteral("$LetsStart"),
         QStringLiteral("$LastLetter"), QStringLiteral("$WelcomeToAlphabet"), 26},
        {3, kldaf::res::spanishLetters(), QStringLiteral("$OK_lets_S"), QStringLiteral("$LetsStart_S"),
         QStringLiteral("$LastLetter_S"), QStringLiteral("$WelcomeToAlphabet_S"), 29},
    };
    for (const Case &c : cases) {
        requests.clear();
        Alphabet *form = start(c.code, QStringLiteral("Learner %1").arg(c.code));
        ASSERT_NE(form, nullptr);
        const bool english = c.code == 1;
        EXPECT_EQ(form->mainState(), QStringLiteral("Startup"));

        // The start-up shows the strip (with CH, LL and Ñ for the Spanish alphabet) and starts the run.
        ASSERT_TRUE(runUntil(form, [&] { return form->Timer3->tag() == QLatin1String("HideChars"); }));
        EXPECT_TRUE(stripShown(form, 1, c.lastStripLetter));
        EXPECT_EQ(shown(form->LabSource[27]), !english);
        EXPECT_EQ(form->mainState(), QStringLiteral("Pause"));
        EXPECT_EQ(requests, (QStringList{c.welcome, c.opening}));

        // The strip disappears from its last letter back to A.
        ASSERT_TRUE(tick(form));
        ASSERT_TRUE(tick(form));
        EXPECT_TRUE(form->LabSource[c.lastStripLetter]->isHidden());
        EXPECT_TRUE(stripShown(form, 1, c.lastStripLetter - 1));

        ASSERT_TRUE(runUntil(form, [&] { return form->mainState() == QLatin1String("Done"); }));
        EXPECT_EQ(presentedLetters(requests, english), c.letters);
        EXPECT_EQ(requests.last(), c.lastLetter);
        EXPECT_TRUE(stripShown(form, 1, c.lastStripLetter));
        EXPECT_FALSE(form->Timer1->interval() > 0);
        EXPECT_TRUE(shown(form->Lab[2]) && form->Lab[2]->isEnabled()); // Help, once the run is over
        // The line under the main button tells what it does now.
        EXPECT_TRUE(shown(form->LabPrompt));
        EXPECT_TRUE(form->LabPrompt->text().endsWith(english ? QStringLiteral("to start again from the beginning.")
                                                             : QStringLiteral("para empezar otra vez desde el principio.")))
            << form->LabPrompt->text().toStdString();

        // The main button runs the alphabet again, which opens with its own prompt.
        requests.clear();
        form->Lab_Click(0);
        ASSERT_TRUE(runUntilPresented(form, QStringLiteral("A")));
        EXPECT_EQ(requests.first(), c.repeat);
        test::unloadAll();
    }
}

// The word in plain Arial over a square picture box, 200 by 200 of the form's units.
TEST_F(Presentation, TheWordIsPlainAndThePictureBoxSquare)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->LabMain->font().bold());
    EXPECT_EQ(form->LabMain->font(), forms::arial(21.75));
    EXPECT_EQ(form->Pic->width(), form->Pic->height());
    EXPECT_NEAR(form->Pic->width(), 200.0 * form->width() / alphabet::layout::kFormWidth, 1.0);
    EXPECT_TRUE(form->Pic->hasScaledContents());
}

// Pausing in a letter's first 2 s and pressing Next skips that letter's "ShowPic" step: the next
// letter follows at once, and after the last letter the run still reaches its "Done" step.
TEST_F(Presentation, NextAfterAPauseGoesOnAtOnceAndReachesDoneAfterTheLastLetter)
{
    for (const long code : {1L, 2L}) {
        Alphabet *form = start(code, QStringLiteral("Learner %1").arg(code));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(runUntilPresented(form, QStringLiteral("F")));
        form->Lab_Click(0);
        EXPECT_EQ(form->mainState(), QStringLiteral("Go"));
        EXPECT_TRUE(form->Lab[1]->isEnabled() && shown(form->Lab[2]));
        tick(form); // the letter timer stops while paused
        EXPECT_EQ(form->Timer1->interval(), 0);
        form->Lab_Click(0);
        EXPECT_EQ(form->mainState(), QStringLiteral("Pause"));
        ASSERT_TRUE(tick(form));
        EXPECT_EQ(form->letterText(), QStringLiteral("G"));

        const QString last = code == 1 ? QStringLiteral("Z") : QStringLiteral("Ñ");
        ASSERT_TRUE(runUntilPresented(form, last));
        requests.clear();
        form->Lab_Click(0);
        form->Lab_Click(0);
        ASSERT_TRUE(tick(form));
        EXPECT_EQ(form->mainState(), QStringLiteral("Done")) << code;
        EXPECT_EQ(requests, QStringList{QStringLiteral("$LastLetter")}) << code;
        EXPECT_FALSE(form->Timer1->interval() > 0);
        test::unloadAll();
    }
}

// What KLDAF is asked for the letter B: the letter, the example word, and in the second-language
// modes the translation, which the label also shows.
TEST_F(Presentation, TheLetterBIsAskedForAsEachLearnerCodeHearsIt)
{
    struct Case {
        long code;
        QStringList asked;
        QString translation; // the label's text, for the codes that show it
    };
    const Case cases[] = {
        {1, {QStringLiteral("B"), QStringLiteral("Bear")}, {}},
        {2, {QStringLiteral("B_S"), QStringLiteral("Whale_S"), QStringLiteral("Whale")}, QStringLiteral("Whale")},
        {3, {QStringLiteral("B_S"), QStringLiteral("Whale_S")}, {}},
        {4, {QStringLiteral("B"), QStringLiteral("Bear"), QStringLiteral("Bear_S")}, QStringLiteral("Oso")},
    };
    for (const Case &c : cases) {
        Alphabet *form = start(c.code, QStringLiteral("Learner %1").arg(c.code));
        ASSERT_NE(form, nullptr);
        requests.clear();
        form->LabLtr->setText(QStringLiteral("B"));
        form->ShowLetter(QStringLiteral("All"));
        EXPECT_EQ(requests, c.asked) << c.code;
        EXPECT_EQ(form->LabMain->text(), c.code == 1 || c.code == 4 ? QStringLiteral("Bear") : QStringLiteral("Ballena"));
        EXPECT_TRUE(shown(form->LabMain) && shown(form->Pic));
        EXPECT_FALSE(form->Pic->pixmap().isNull());
        EXPECT_EQ(shown(form->LabTranslate), !c.translation.isEmpty()) << c.code;
        if (!c.translation.isEmpty()) {
            EXPECT_EQ(form->LabTranslate->text(), c.translation);
        }
        EXPECT_EQ(form->Timer1->tag(), QStringLiteral("ShowPic"));
        EXPECT_EQ(form->Timer1->interval(), 2000);
        EXPECT_EQ(pointerTargets.last(), 0); // on the main button
        test::unloadAll();
    }
    EXPECT_TRUE(systemBoxes.isEmpty());
}

// A letter the table lacks keeps the letter before's word and picture; a picture the program lacks
// is reported (the resource, then the missing file) and the picture before stays.
TEST_F(Presentation, AFailedLookupOrAMissingPictureKeepsWhatWasShown)
{
    Alphabet *form = start(1);
    ASSERT_NE(form, nullptr);
    form->LabLtr->setText(QStringLiteral("B"));
    form->ShowLetter(QStringLiteral("All"));
    const QImage bear = form->Pic->pixmap().toImage();

    requests.clear();
    form->LabLtr->setText(QStringLiteral("?"));
    form->ShowLetter(QStringLiteral("All"));
    EXPECT_EQ(form->LabMain->text(), QStringLiteral("Bear"));
    EXPECT_EQ(requests, (QStringList{QStringLiteral("?"), QStringLiteral("Bear")}));
    EXPECT_TRUE(systemBoxes.isEmpty());

    form->PicName = QStringLiteral("UNICORN_PIC");
    form->ShowLetterPicture(form->PicName);
    ASSERT_EQ(systemBoxes.size(), 2);
    EXPECT_TRUE(systemBoxes[0].text.startsWith(QStringLiteral("326 UNICORN_PIC at LocalRes on 3-3-22 ")));
    EXPECT_TRUE(systemBoxes[1].text.endsWith(QStringLiteral("/mytmp-KLDA Not Found!  Please notify administrator")));
    EXPECT_EQ(form->Pic->pixmap().toImage(), bear);
    // A name that is no picture's is played, not written: the same "Not Found!" follows.
    form->ShowLetterPicture(QStringLiteral("$Bear_PIC"));
    EXPECT_EQ(systemBoxes.size(), 3);
}

} // namespace
