// The drill form and its sentence flow: what a learner sees when the drill opens, the timed stages
// of each sentence, the practice and test phases, the tense and mood headers, and leaving the drill.
#include "drill_fixture.h"

#include "kld_resources.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/resources.h"
#include "platform/widgets/screen.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "rez.h"
#include "shared_state.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kld;
using test::DrillTest;


// What each learner code sees: the practice background, the accent help for learners of Spanish,
// the translation row with its speaker for learners with translations.
TEST_F(DrillTest, OpensWithTheLearnersScreen)
{
    const struct {
        long code;
        const char *background;
        bool accentHelp;
        bool translation;
        const char *language;
    } cases[] = {{1, res::PracticeBackground, false, false, "English"},
                 {2, res::PracticeBackgroundTranslated, true, true, "Spanish As A Second Language"},
                 {3, res::PracticeBackground, true, false, "Español"},
                 {4, res::PracticeBackgroundTranslated, false, true, "Inglés Como Segunda Lengua"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        S1 *drill = open(c.code);
        start(drill);
        EXPECT_TRUE(drill->isVisible());
        EXPECT_TRUE(showsPicture(drill->FormPic, QString::fromUtf8(c.background)));
        EXPECT_EQ(drill->BtnRestart[2]->isVisible(), c.accentHelp);
        EXPECT_EQ(drill->T1->isVisible(), c.translation);
        EXPECT_EQ(drill->Speaker[1]->isVisible(), c.translation);
        EXPECT_TRUE(drill->T5->isVisible());
        EXPECT_EQ(drill->UserName->text(), QStringLiteral("José Pérez"));
        EXPECT_EQ(drill->LabLanguage->text(), QString::fromUtf8(c.language));
        EXPECT_EQ(drill->LabLanguage->pos(), forms::twips(8460, 2595, 0, 0).topLeft());
        EXPECT_EQ(drill->LabLanguage->size(), drill->LabLanguage->sizeHint());
        EXPECT_LE(drill->LabLanguage->geometry().right(), drill->width());
        EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("1"));
        leave(drill);
    }
}

TEST_F(DrillTest, EachSentenceIsPresentedInThreeTimedStages)
{
    S1 *drill = open(1);
    EXPECT_EQ(drill->Timer1->tag(), QStringLiteral("Startup"));
    EXPECT_EQ(drill->Timer1->interval(), 10);

    drill->Timer1_Timer();
    EXPECT_TRUE(state().DrillBusy);   // no keys until the sentence has been spoken
    EXPECT_EQ(drill->T5->text(), QStringLiteral("I speak Spanish every day."));
    const struct {
        const char *tag;
        int interval;
    } stages[] = {{"PlayWaveFile", 100}, {"PlayWave", 500}, {"ShowWordFields", 100}};
    for (const auto &stage : stages) {
        EXPECT_EQ(drill->Timer2->tag(), QString::fromLatin1(stage.tag));
        EXPECT_EQ(drill->Timer2->interval(), stage.interval);
        EXPECT_FALSE(drill->Word[1]->isEnabled());
        drill->Timer2_Timer();
    }
    EXPECT_EQ(drill->Timer2->interval(), 0);
    EXPECT_FALSE(state().DrillBusy);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(drill->Word[i]->isVisible(), i <= 5) << i;
        EXPECT_EQ(drill->Z[i]->isVisible(), i <= 5) << i;
        EXPECT_EQ(drill->Word[i]->isEnabled(), true) << i;
    }
    EXPECT_EQ(drill->Z[3]->text(), QStringLiteral("Spanish"));
    EXPECT_EQ(drill->LastWordBox, 5);
    EXPECT_EQ(QApplication::focusWidget(), drill->Word[1]);
    // The tense is named, then the first sentence is introduced and spoken.
    EXPECT_EQ(soundTrace(), (QStringList{QStringLiteral("$TENSE"), QStringLiteral("PRESENT"),
                                         QStringLiteral("$FIRSTSENT"), QStringLiteral("$10MS")}));
    EXPECT_EQ(startedRequests(), QStringList{QStringLiteral("KLDE.lge Gram_I speak Spanish every day")});
    EXPECT_EQ(starts.value(0).style, platform::WindowStyle::Hidden);
    EXPECT_EQ(drill->LabMain->text(),
              QStringLiteral("Capitals and punctuation must be perfect to continue to next sentence."));
}

// Five right sentences, then the test phase: the sentence is heard, not shown.
TEST_F(DrillTest, FiveRightSentencesLeadToTheTestPhase)
{
    S1 *drill = open(3);
    start(drill);
    for (int sentence = 1; sentence <= 5; ++sentence) {
        EXPECT_EQ(drill->SortOrder->text(), QString::number(sentence));
        if (sentence == 5)
            clearSoundTrace();
        answerRight(drill);
    }
    EXPECT_EQ(drill->Phase->text(), QStringLiteral("2"));
    EXPECT_EQ(drill->SortOrder->text(), QStringLiteral("1"));
    EXPECT_FALSE(drill->T5->isVisible());
    EXPECT_FALSE(drill->Infinitive[0]->isVisible());
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(drill->Z[i]->isVisible()) << i;
    EXPECT_TRUE(drill->Word[1]->isVisible());
    EXPECT_TRUE(drill->LabHeader[1]->isVisible());   // the headers stay
    EXPECT_TRUE(showsPicture(drill->FormPic, QString::fromUtf8(res::TestBackground)));
    const QStringList trace = soundTrace();
    EXPECT_TRUE(trace.contains(QStringLiteral("$TESTPHASE_S")));
    EXPECT_EQ(trace.indexOf(QStringLiteral("$TESTPHASE_S")), trace.indexOf(QStringLiteral("$FIRSTSENT_S")) - 1);
}

// The imperative asks four sentences in each phase; then the next level follows.
TEST_F(DrillTest, TheImperativeAsksFourSentencesInEachPhase)
{
    for (long code = 1; code <= 4; ++code) {
        SCOPED_TRACE(code);
        S1 *drill = open(code, 46);
        start(drill);
        EXPECT_EQ(drill->CurrentTense->text(), QStringLiteral("10"));
        for (int i = 0; i < 4; ++i)
            answerRight(drill);
        EXPECT_EQ(drill->Phase->text(), QStringLiteral("2"));
        for (int i = 0; i < 4; ++i)
            answerRight(drill);
        EXPECT_EQ(drill->Phase->text(), QStringLiteral("1"));
        EXPECT_EQ(drill->Level[1]->text(), QStringLiteral("47"));
        EXPECT_EQ(userColumn("REZStartLevel").toInt(), 47);
        leave(drill);
    }
}

// The mood of each tense group; English headers for the learners of their own language (1, 3).
TEST_F(DrillTest, TheHeadersNameTheTenseAndItsMood)
{
    const struct {
        int level;
        long code;
        const char *tense;
        const char *mood;
        const char *moodHeader;
    } cases[] = {{31, 1, "Future Perfect", "Indicative", "Mood"},
                 {41, 2, "Condicional Perfecto", "Condicional", "Modo"},
                 {46, 3, "Imperative", "Imperative", "Mood"},
                 {51, 4, "Presente Subjuntivo", "Subjuntivo", "Modo"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        S1 *drill = open(c.code, c.level);
        drill->Timer1_Timer();
        EXPECT_EQ(drill->LabHeader[8]->text(), QString::fromUtf8(c.tense));
        EXPECT_EQ(drill->LabTense->text(), QString::fromUtf8(c.tense));
        EXPECT_EQ(drill->LabHeader[10]->text(), QString::fromUtf8(c.mood));
        EXPECT_EQ(drill->LabHeader[9]->text(), QString::fromUtf8(c.moodHeader));
        EXPECT_EQ(drill->LabHeader[6]->text(), c.code == 1 || c.code == 3 ? QStringLiteral("Future Perfect Subjunctive")
                                                                          : QStringLiteral("Futuro Perfecto Subjuntivo"));
        leave(drill);
    }
}

// A close asked for while a step runs waits for the step; the drill then goes and the logon returns.
TEST_F(DrillTest, ACloseDuringAStepTakesEffectAfterIt)
{
    S1 *drill = open(1);
    drill->Timer1_Timer();
    drill->Timer2_Timer();
    drill->Timer2_Timer();   // "PlayWave": the next tick shows the boxes and speaks
    QPointer<S1> alive(drill);
    QMetaObject::invokeMethod(drill, &QWidget::close, Qt::QueuedConnection);
    drill->Timer2_Timer();   // the close arrives at the tick's first event point
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("S1")));
    EXPECT_TRUE(logon->isVisible());
    EXPECT_TRUE(state().MessageText.isEmpty());
}

TEST_F(DrillTest, EscapeLeavesTheDrillEvenWhileAStepRuns)
{
    S1 *drill = open(1);
    start(drill);
    QPointer<S1> alive(drill);
    {
        const forms::Step running(drill);
        key(drill->Word[1], Qt::Key_Escape);
        EXPECT_FALSE(alive.isNull());
        EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("S1")));
    }
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(logon->isVisible());
}

// Esc while the drill speaks (its keys are dropped then) is kept: the help line says so, and the drill
// closes as soon as the speaking step has returned.
TEST_F(DrillTest, EscapeWhileTheDrillSpeaksClosesOnceTheRecordingHasEnded)
{
    S1 *drill = open(1);
    start(drill);
    QPointer<S1> alive(drill);
    {
        const forms::Step speaking(drill);
        state().DrillBusy = true;
        key(drill->Word[1], Qt::Key_Escape);
        EXPECT_TRUE(drill->LabMain->isVisibleTo(drill));
        EXPECT_EQ(drill->LabMain->text(), QStringLiteral("The drill closes when this recording ends."));
        EXPECT_FALSE(alive.isNull());
        state().DrillBusy = false;
    }
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(logon->isVisible());
}

// The window manager's close does what the form's own way out does: the accent help goes back to the
// drill, the drill to the logon screen.
TEST_F(DrillTest, TheWindowManagersCloseLeavesAsEscDoes)
{
    S1 *drill = open(2);
    start(drill);
    drill->BtnRestart_Click(2);
    QWidget *pages = forms::loadedForm(QStringLiteral("Diacriticals"));
    ASSERT_NE(pages, nullptr);
    test::closeFromWindowManager(pages);
    settle();
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Diacriticals")));
    EXPECT_TRUE(drill->isVisible());

    QPointer<S1> alive(drill);
    test::closeFromWindowManager(drill);
    settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(logon->isVisible());
}

// A start-up step that stops, whatever stopped it, leaves the learner a way out: its message, the
// keys taken again, the exit button working, and Esc leaving the drill.
TEST_F(DrillTest, AStartUpStepThatStopsLeavesTheDrillOpenToLeave)
{
    const QString internalError = QStringLiteral("Error 778 Program execution has been halted due to internal error.");
    const struct {
        const char *name;
        std::function<S1 *()> open;
        QStringList messages;   // in any order
    } cases[] = {
        {"a sentence the boxes cannot take",
         [this] {
             data::Recordset rs;
             data::GetRS(QStringLiteral("SELECT * FROM V1 WHERE GrammarLevel = 1"), rs);
             const QString data = rs.value(QStringLiteral("Data")).toString();
             rs[QStringLiteral("Data")] = data.section(u'+', 0, 5) + QStringLiteral("+Spanish at home every single day");
             rs.Update();
             return open(1);
         },
         {internalError}},
        {"a user the hand-over row names who has no row",
         [this] {
             setPrefs(QStringLiteral("Nadie Aquí"), 99);
             return load();
         },
         {QStringLiteral("There is no verb set for level 0."), internalError}},
        {"a level that has no verb set",
         [this] { return open(Learner{1, 200}); },
         {QStringLiteral("There is no verb set for level 200."), internalError}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        S1 *drill = c.open();
        QPointer<S1> alive(drill);
        drill->Timer1_Timer();
        QStringList shown = programMessages();
        shown.sort();
        QStringList expected = c.messages;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(drill->Timer2->interval(), 0);
        EXPECT_FALSE(drill->Word[1]->isEnabled());
        EXPECT_FALSE(state().DrillBusy);
        EXPECT_TRUE(drill->BtnRestart[1]->isEnabled());
        EXPECT_TRUE(drill->BtnRestart[1]->isVisible());

        key(drill, Qt::Key_Escape, QStringLiteral("\x1b"));
        settle();
        EXPECT_TRUE(alive.isNull());
        EXPECT_TRUE(logon->isVisible());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MBox *>(widget))
                widget->close();
        }
        leave(alive.data());
        logon->hide();
    }
}

// The conjugation tables show their five lines, in letters that can be read: on the tests' screen,
// which scales the form well down (as 800 x 600 does), and at the scale of a 1280 x 1024 screen.
TEST_F(DrillTest, TheConjugationTablesShowTheirFiveLinesReadably)
{
    S1 *drill = open(2);
    start(drill);
    // Shown as the course's programs show it, fitted to the screen first.
    drill->hide();
    platform::fitFormToScreen(drill);
    drill->show();
    ASSERT_LT(platform::formScale(drill), 0.8) << "the tests' screen scales the form down";
    for (int index : {3, 7}) {
        QLabel *table = drill->Infinitive[index];
        ASSERT_TRUE(table->isVisible()) << index;
        const QStringList lines = table->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 5) << table->text().toStdString();
        EXPECT_GE(table->font().pixelSize(), S1::kTableMinimumPixels);
        // Where the label lays its text out: the first line's top and the fifth line's bottom inside it.
        const QFontMetrics metrics(table->font());
        const QRect box = table->contentsRect();
        const QRect laidOut = metrics.boundingRect(box, int(table->alignment()), table->text());
        EXPECT_GE(laidOut.top(), box.top()) << index;
        EXPECT_LE(laidOut.top() + metrics.lineSpacing() * lines.size(), box.bottom() + 1) << index;
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), table->contentsRect().width()) << line.toStdString();
    }

    // At 1280 x 1024 the form shrinks a little: its table and letters by the same factor.
    const double factor = platform::screenFitFactor(QSize(1280, 1024), QSize(1320, 739));
    ASSERT_LT(factor, 1.0);
    const double scale = platform::formScale(drill);
    QLabel *table = drill->Infinitive[3];
    QFont letters = table->font();
    letters.setPixelSize(std::max(S1::kTableMinimumPixels, int(std::lround(15 * factor))));
    const int height = int(std::lround(table->height() / scale * factor));
    EXPECT_LE(QFontMetrics(letters).lineSpacing() * 5, height);
}

// The English table of a subjunctive tense shows each line in its clause (but the future perfect's,
// "He shall have paid"), and every line of every such set fits the table's width (the practice
// phase of codes 1 and 4 shows it at the left, code 2 at the right).
TEST_F(DrillTest, TheSubjunctiveTablesShowTheLeadInAndFitTheirPlace)
{
    S1 *drill = open(1, 51);
    start(drill);
    EXPECT_TRUE(drill->Infinitive[3]->text().startsWith(
        QStringLiteral("It is important that I arrive\r\nIt is important that you arrive\r\n"
                       "It is important that he arrive\r\n")))
        << drill->Infinitive[3]->text().toStdString();

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM V1 ORDER BY GrammarLevel"), rs);
    int subjunctiveSets = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int tense = rs.value(QStringLiteral("SortOrder")).toInt();
        if (!rez::isSubjunctive(tense))
            continue;
        ++subjunctiveSets;
        const QStringList data = rs.value(QStringLiteral("Data")).toString().split(u'+');
        const QString table = rez::englishTable(tense, data);
        const QString firstLine = tense == rez::kFuturePerfectSubjunctive
                                      ? QStringLiteral("I ") + data.value(2)
                                      : data.value(1) + QStringLiteral(" I ") + data.value(2);
        EXPECT_TRUE(table.startsWith(firstLine + QStringLiteral("\r\n"))) << table.toStdString();
        for (QLabel *label : {drill->Infinitive[3], drill->Infinitive[7]}) {
            for (const QString &line : table.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
                    << line.toStdString();
            }
        }
    }
    EXPECT_EQ(subjunctiveSets, 30);
}
