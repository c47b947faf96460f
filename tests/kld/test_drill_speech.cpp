// The drill's speech through the players, its buttons and hints, and the accent help pages.
#include "drill_fixture.h"

#include "diacriticals.h"
#include "kld_resources.h"
#include "name_checks.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace kld;
using test::DrillTest;


TEST_F(DrillTest, TheSentenceGoesToTheSpeakerOfItsLanguageWithoutItsEndMark)
{
    S1 *drill = open(1);
    start(drill);
    EXPECT_EQ(startedRequests(), QStringList{QStringLiteral("KLDE.lge Gram_I speak Spanish every day")});
    EXPECT_EQ(starts.first().style, platform::WindowStyle::Hidden);
    leave(drill);

    drill = open(3);
    start(drill);
    EXPECT_EQ(startedRequests(), QStringList{QStringLiteral("KLDS.lge Gram_Yo hablo español todos los días")});
}

TEST_F(DrillTest, AnAnswerLabelIsSpokenAMomentAfterItsClick)
{
    S1 *drill = open(3);
    start(drill);
    starts.clear();
    drill->Z_Click(1);
    EXPECT_EQ(drill->Timer3->tag(), QStringLiteral("SayZ"));
    EXPECT_EQ(drill->Timer3->interval(), 200);
    EXPECT_TRUE(starts.isEmpty());   // nothing within the click itself
    drill->Timer3_Timer();
    drill->Z_Click(3);
    drill->Timer3_Timer();
    drill->Z_Click(7);   // an empty label
    drill->Timer3_Timer();
    EXPECT_EQ(startedRequests(), (QStringList{QStringLiteral("KLDS.lge Gram_Yo"), QStringLiteral("KLDS.lge Gram_español")}));
    EXPECT_FALSE(state().DrillBusy);
}

TEST_F(DrillTest, ListenInTheTestPhaseSaysTheTranslation)
{
    S1 *drill = open(4);
    start(drill);
    for (int i = 0; i < 5; ++i)
        answerRight(drill);
    ASSERT_EQ(drill->Phase->text(), QStringLiteral("2"));
    starts.clear();
    drill->BtnRestart_Click(0);
    EXPECT_EQ(startedRequests(),
              QStringList{QStringLiteral("KLDS.lge Gram_") + name_checks::StripEndPunctuation(drill->T1->text())});
}

TEST_F(DrillTest, ButtonHintsFollowTheInterfaceLanguage)
{
    S1 *drill = open(1);
    start(drill);
    drill->BtnRestart_MouseMove(1);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Click to return to Main Menu."));
    EXPECT_TRUE(drill->LabMain->isVisible());
    drill->FormPic_MouseMove();   // back over the background: the typing help
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Capitals and punctuation must be perfect to continue to next sentence."));
    drill->Z_MouseMove(2);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Click here to hear word in English"));
    EXPECT_TRUE(drill->Z[2]->font().underline());
    drill->FormPic_MouseMove();
    EXPECT_FALSE(drill->Z[2]->font().underline());
    leave(drill);

    drill = open(3);
    start(drill);
    drill->BtnRestart_MouseMove(1);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Hacer un Clic para regresar al menú principal."));
    drill->BtnRestart_MouseMove(2);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Hacer un Clic para ayuda con el uso de los acentos."));
}

// While a sentence is set up the buttons do not answer, but look as they do: the pointer over one
// is the pointer over the form, and a click on it does nothing.
TEST_F(DrillTest, ADisabledButtonKeepsItsLookAndLeavesThePointerToTheForm)
{
    S1 *drill = open(1);
    start(drill);
    QLabel *exit = drill->BtnRestart[1];
    ASSERT_TRUE(exit->isEnabled());
    const QImage enabled = exit->grab().toImage();
    drill->SetDrillButtons(false, true);
    EXPECT_EQ(exit->grab().toImage(), enabled);

    const QPoint centre = exit->rect().center();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, centre, exit->mapToGlobal(centre), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(exit, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Capitals and punctuation must be perfect to continue to next sentence."));
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    settle();
    EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("S1")));

    drill->SetDrillButtons(true, true);
    send(QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(drill->LabMain->text(), QStringLiteral("Click to return to Main Menu."));
}

TEST_F(DrillTest, TheExitButtonReturnsToTheLogonScreen)
{
    S1 *drill = open(1);
    start(drill);
    QPointer<S1> alive(drill);
    drill->BtnRestart_Click(1);
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(logon->isVisible());
}

// The accent help: four pages leafed through with Previous and Next, left with Close or Esc.
TEST_F(DrillTest, TheAccentPagesOpenLeafAndClose)
{
    for (const long code : {2L, 3L}) {
        SCOPED_TRACE(code);
        S1 *drill = open(code);
        start(drill);
        drill->BtnRestart_Click(2);
        auto *pages = qobject_cast<Diacriticals *>(forms::loadedForm(QStringLiteral("Diacriticals")));
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(pages->isVisible());
        EXPECT_EQ(pages->LabPageNo->text(), QStringLiteral("1"));
        EXPECT_FALSE(pages->BtnNext[1]->isVisible());
        EXPECT_TRUE(pages->BtnNext[2]->isVisible());
        EXPECT_TRUE(showsPicture(pages->FormPic, res::diacriticsPage(1, code < 3)));
        for (int i = 0; i < 3; ++i)
            pages->BtnNext_Click(2);
        EXPECT_EQ(pages->LabPageNo->text(), QStringLiteral("4"));
        EXPECT_FALSE(pages->BtnNext[2]->isVisible());
        EXPECT_TRUE(pages->BtnNext[1]->isVisible());
        EXPECT_TRUE(showsPicture(pages->FormPic, res::diacriticsPage(4, code < 3)));
        pages->BtnNext_Click(2);
        EXPECT_EQ(pages->Page, 4);
        key(pages, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Diacriticals")));
        EXPECT_TRUE(drill->isVisible());

        // The close button as well.
        drill->BtnRestart_Click(2);
        pages = qobject_cast<Diacriticals *>(forms::loadedForm(QStringLiteral("Diacriticals")));
        ASSERT_NE(pages, nullptr);
        pages->BtnDone_Click();
        settle();
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Diacriticals")));
        EXPECT_TRUE(drill->isVisible());

        // Leaving the drill closes the pages with it.
        drill->BtnRestart_Click(2);
        ASSERT_TRUE(forms::isFormLoaded(QStringLiteral("Diacriticals")));
        EXPECT_EQ(qobject_cast<Diacriticals *>(forms::loadedForm(QStringLiteral("Diacriticals")))->Page, 1);
        leave(drill);
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Diacriticals")));
    }
    // The Spanish interface of a learner of English reads the Spanish pages too.
    S1 *drill = open(4);
    auto *pages = forms::loadForm<Diacriticals>(QStringLiteral("Diacriticals"));
    EXPECT_TRUE(showsPicture(pages->FormPic, res::diacriticsPage(1, false)));
    leave(drill);
}

// The real speakers: the sentence, then "$Translation", then the translation, one after the other.
class DrillSpeech : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        for (const auto &[program, bundle] : {std::pair{KLD_ENGLISH_SPEAKER, KLD_ENGLISH_BUNDLE},
                                             std::pair{KLD_SPANISH_SPEAKER, KLD_SPANISH_BUNDLE},
                                             std::pair{KLD_COMPLIMENT_PLAYER, KLD_COMPLIMENT_BUNDLE}}) {
            const QString name = QFileInfo(QString::fromUtf8(program)).completeBaseName();
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(program), platform::programPath(name + QStringLiteral(".lge"))));
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(bundle), platform::programPath(name + QStringLiteral(".rcc"))));
        }
        launcher::setLauncher([this](const launcher::Start &start) {
            starts.append(start);
            return launcher::startProgram(start);
        });
    }

    // Waits until the trace holds the line, the players being programs of their own.
    bool traced(const QString &line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!soundTrace().contains(line) && clock.elapsed() < 20000)
            QThread::msleep(20);
        return soundTrace().contains(line);
    }
};

TEST_F(DrillSpeech, TheTranslationFollowsTheSentenceWithoutOverlap)
{
    S1 *drill = open(2);
    drill->Timer1_Timer();
    clearSoundTrace();
    present(drill);
    EXPECT_EQ(startedRequests(), (QStringList{QStringLiteral("KLDS.lge Gram_Yo hablo español todos los días"),
                                              QStringLiteral("KLDE.lge Gram_I speak Spanish every day")}));
    ASSERT_TRUE(traced(QStringLiteral("SPEAK")));
    const QStringList trace = soundTrace();
    const qsizetype translation = trace.indexOf(QStringLiteral("$TRANSLATION"));
    ASSERT_GE(translation, 0);
    for (const char *spanish : {"YO", "HABLO", "DÍAS"})
        EXPECT_LT(trace.indexOf(QString::fromUtf8(spanish)), translation) << spanish;
    EXPECT_GT(trace.indexOf(QStringLiteral("SPEAK")), translation);
    EXPECT_FALSE(state().DrillBusy);
}

// The boxes open once the translation has been heard to its end: the trace holds its last word as
// soon as the learner can type, and an answer typed at once starts nothing over it.
TEST_F(DrillSpeech, TheBoxesOpenOnceTheTranslationHasBeenHeard)
{
    S1 *drill = open(2);
    drill->Timer1_Timer();
    clearSoundTrace();
    present(drill);
    EXPECT_TRUE(drill->Word[1]->isEnabled());
    EXPECT_FALSE(state().DrillBusy);
    const QStringList heard = soundTrace();
    EXPECT_TRUE(heard.endsWith(QStringLiteral("DAY"))) << heard.join(u',').toStdString();
}

// The end of the practice phase: the last translation, the compliment and "$TestPhase" one after the
// other, each begun once the one before has been heard.
TEST_F(DrillSpeech, AtTheEndOfThePracticePhaseOneVoiceFollowsAnother)
{
    S1 *drill = open(Learner{2, 1, 16, true});
    start(drill);
    for (int i = 0; i < 3; ++i)
        answerRight(drill);
    clearSoundTrace();
    answerRight(drill); // the fifth sentence and its translation are spoken
    const QString lastTranslation = drill->T1->text();
    answerRight(drill);
    ASSERT_EQ(drill->Phase->text(), QStringLiteral("2"));
    ASSERT_TRUE(traced(QStringLiteral("$TESTPHASE")));
    const QStringList trace = soundTrace();
    // The last word of the translation, then the compliment, then the test phase's prompt.
    QString lastWord = name_checks::StripEndPunctuation(lastTranslation).section(u' ', -1).toUpper();
    const qsizetype word = trace.indexOf(lastWord);
    const qsizetype compliment = trace.indexOf(QRegularExpression(QStringLiteral("^COMP_\\d+$")));
    const qsizetype testPhase = trace.indexOf(QStringLiteral("$TESTPHASE"));
    ASSERT_GE(word, 0) << trace.join(u',').toStdString();
    ASSERT_GE(compliment, 0) << trace.join(u',').toStdString();
    EXPECT_LT(word, compliment) << trace.join(u',').toStdString();
    EXPECT_LT(compliment, testPhase) << trace.join(u',').toStdString();
}
