// The game's start: the learner the logon handed over, the data file, the learner's values and
// flags, the message box and the small services of the game.
#include "word_drop_fixture.h"

#include "system.h"
#include "utilities.h"
#include "word_drop_state.h"

#include "platform/captions.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

using namespace kld;
using worddrop::state;

namespace {

using WordDropStartUp = test::WordDropTest;

// Counts only visible top-level widgets, so a form that was built but never shown does not make
// the check fail.
bool anyWindowShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

// Each case must stop inside Main with exactly one box. The cases share one data file and run in
// order: removing the file has to come last, because handOver in the second case still writes to
// it.
TEST_F(WordDropStartUp, WithoutItsLearnerOrItsDataFileTheGameSaysWhyAndEnds)
{
    // The three trailing blanks are part of the text, as boxTexts is compared exactly.
    const QString noLearner = QStringLiteral(
        "The Quorvin Method can't continue because user information was not found.   ");
    const struct {
        const char *situation;
        std::function<void()> prepare;
        QString message;
        QMessageBox::Icon icon;
    } cases[] = {
        {"nobody logged on", [] {}, noLearner, QMessageBox::Warning},
        {"the learner's row is gone", [this] { handOver(42, QStringLiteral("Gone Away")); }, noLearner,
         QMessageBox::Warning},
        {"no data file", [] { QFile::remove(platform::dataFilePath()); },
         QStringLiteral("Connection problem.  File not found."), QMessageBox::Critical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        // The case before this one ended the program, and a program that is ending shows no box,
        // so without this reset the second case would find no message.
        forms::resetProgramEnded();
        boxTexts.clear();
        boxIcons.clear();
        c.prepare();
        // Queued before the start, because the box opens while startGame is still running and is
        // answered from a timer.
        answerBoxes({QMessageBox::Ok});
        EXPECT_EQ(startGame(), nullptr);
        EXPECT_TRUE(forms::programEnded());
        EXPECT_EQ(boxTexts, QStringList{c.message});
        EXPECT_EQ(boxIcons, QList<QMessageBox::Icon>{c.icon});
        test::closeAllForms();
        EXPECT_FALSE(anyWindowShown());
        EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDAPP")));
    }
    // The launch log is not cleared between the cases, so one look at the end covers all three.
    EXPECT_TRUE(launches().empty());
}

TEST_F(WordDropStartUp, TheLearnersCodeSetsLanguageFlagsAndTitle)
{
    // Codes 1 and 2 have the English interface, codes 1 and 4 study English, and translations show
    // for 2 and 4, where the two languages differ. Codes 0 and 5 lie just outside the range and
    // leave all three flags false.
    const struct {
        long code;
        const char *language;
        bool englishInterface, englishStudied, showTranslations;
    } cases[] = {
        {1, "English", true, true, false},
        {2, "Spanish as a Second Language", true, false, true},
        {3, "Español", false, false, false},
        {4, "Inglés como Segunda Lengua", false, true, true},
        {0, "Language", false, false, false},
        {5, "Language", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The game state and the title's language are not part of the form and outlast it. Code 0
        // runs straight after code 4, so a leftover Spanish title would show up in its English
        // one.
        state() = worddrop::GameState();
        platform::setCourseTitleSpanish(false);
        // Learners pile up in the table over the loop, so each code gets its own UserID: code 3 is
        // learner 13.
        const long id = 10 + c.code;
        addLearner(id, QStringLiteral("Learner %1").arg(c.code), c.code);
        handOver(qlonglong(id), QStringLiteral("Learner %1").arg(c.code));
        worddrop::WordDrop *game = startGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->Language->text(), QString::fromUtf8(c.language));
        EXPECT_EQ(game->LabLangPref->text(), QString::number(c.code));
        EXPECT_EQ(state().EnglishInterface, c.englishInterface);
        EXPECT_EQ(state().EnglishStudied, c.englishStudied);
        EXPECT_EQ(state().ShowTranslations, c.showTranslations);
        // The window title is the course's name in the learner's language; the caption stays.
        const bool spanishTitle = c.code == 3 || c.code == 4;
        // Codes 0 and 5 keep the English title although EnglishInterface is false for them, so the
        // title cannot be derived from that flag alone.
        EXPECT_EQ(game->windowTitle(), spanishTitle ? QStringLiteral("El Método Quorvin")
                                                     : QStringLiteral("The Quorvin Method"));
        EXPECT_EQ(platform::formCaption(game), QStringLiteral("KLDAPP"));
        test::closeAllForms();
    }
}

// The learner's values come into the hidden labels; a Null counts as the data file's default, and
// the start level is at least 1 and at most the highest complete level.
TEST_F(WordDropStartUp, TheLearnersRowFillsTheLabelsWithDefaultsForNulls)
{
    addLearner(7, QStringLiteral("Ann Lee"), 2);
    handOver(7);
    // These four stay Null for all the level cases below; the labels must then read 0, 10, 0 and
    // 0.
    for (const char *column : {"PictureColor", "IdleMinutes", "AutoShutDown", "WordDropLevelFinished"})
        setUserColumn(7, QString::fromLatin1(column), QVariant());
    // Null and 0 are raised to level 1, 7 is played as stored, and 25 is cut to 20, the highest
    // level in MaxWordDropLevel.
    const struct {
        QVariant stored;
        int plays;
    } levels[] = {{QVariant(), 1}, {0, 1}, {7, 7}, {25, 20}};
    for (const auto &level : levels) {
        SCOPED_TRACE(level.stored.toString().toStdString());
        state() = worddrop::GameState();
        setUserColumn(7, QStringLiteral("WordDropStartLevel"), level.stored);
        worddrop::WordDrop *game = startGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->UserID->text(), QStringLiteral("7"));
        EXPECT_EQ(game->UserName->text(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(game->PictureColor->text(), QStringLiteral("0"));
        EXPECT_EQ(game->IdleMinutes->text(), QStringLiteral("10"));
        EXPECT_EQ(game->AutoShutDown->text(), QStringLiteral("0"));
        EXPECT_EQ(game->WordDropLevelFinished->text(), QStringLiteral("0"));
        EXPECT_EQ(game->MaxWordDropLevel->text(), QStringLiteral("20"));
        EXPECT_EQ(game->StartLevel->text(), QString::number(level.plays));
        EXPECT_EQ(game->Lab[0]->text(), QString::number(level.plays));
        EXPECT_EQ(state().LevelToPlay, level.plays);
        // The last level done is counted as the one before the level to play, not taken from
        // WordDropLevelFinished: a stored 25 plays 20 and gives 19, though the finished label says
        // 0.
        EXPECT_EQ(state().LastLevelDone, level.plays - 1);
        // The splash comes first; the first level starts from the timer.
        EXPECT_EQ(game->Tag, QStringLiteral("Startup"));
        // startGame has disabled the timer, but its tag and interval stay as the game set them, so
        // the armed step can still be read.
        EXPECT_EQ(game->Timer1->tag(), QStringLiteral("Startup"));
        EXPECT_EQ(game->Timer1->interval(), 100);
        test::closeAllForms();
    }
}

TEST_F(WordDropStartUp, MessageBoxesByStyle)
{
    // The styles that ask a question get three blanks after the text; 16 and 0 show it unchanged.
    // The result is true only for OK in style 1 and Yes in style 36, so OK in a box that only
    // tells something gives false.
    const struct {
        int style;
        QMessageBox::StandardButton answer;
        QString shown;
        QMessageBox::Icon icon;
        bool result;
    } cases[] = {
        {1, QMessageBox::Ok, QStringLiteral("Quit?   "), QMessageBox::Question, true},
        {1, QMessageBox::Cancel, QStringLiteral("Quit?   "), QMessageBox::Question, false},
        {36, QMessageBox::Yes, QStringLiteral("Quit?   "), QMessageBox::Question, true},
        {292, QMessageBox::No, QStringLiteral("Quit?   "), QMessageBox::Question, false},
        {16, QMessageBox::Ok, QStringLiteral("Quit?"), QMessageBox::Critical, false},
        {0, QMessageBox::Ok, QStringLiteral("Quit?"), QMessageBox::Warning, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        boxTexts.clear();
        boxIcons.clear();
        answerBoxes({c.answer});
        EXPECT_EQ(worddrop::ShowMessage(QStringLiteral("Quit?"), c.style), c.result);
        EXPECT_EQ(boxTexts, QStringList{c.shown});
        EXPECT_EQ(boxIcons, QList<QMessageBox::Icon>{c.icon});
    }
    // Esc answers as Cancel.
    QTimer::singleShot(50, [] {
        // Runs from the event loop of the open box, because ShowMessage does not return before the
        // box is answered. The 50 ms give the box time to appear.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers the key before it returns, so the event may live on the
                // stack.
                QApplication::sendEvent(box, &escape);
            }
        }
    });
    EXPECT_FALSE(worddrop::ShowMessage(QStringLiteral("Quit?"), 1));
    // Once the program is ending no box shows.
    forms::endProgram();
    // No answer is queued here; a box that did open would keep the test waiting.
    EXPECT_FALSE(worddrop::ShowMessage(QStringLiteral("Quit?"), 1));
}

// Windows that cannot be searched (a caption folder open to others) are reported and count as none.
TEST_F(WordDropStartUp, AWindowSearchThatFailsIsReportedAndFindsNothing)
{
    // The folder lies inside the course folder, so the loose permissions touch nothing else.
    const QString open = course.path() + QStringLiteral("/open-captions");
    ASSERT_TRUE(QDir().mkpath(open));
    // Grants read, write and execute to everyone, which is the condition that makes the search
    // refuse the folder.
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
    const test::ScopedEnv captions(platform::kCaptionDirVariable, QFile::encodeName(open));
    answerBoxes({QMessageBox::Ok});
    // False comes back only after the error box has been answered, so a caller cannot tell a
    // failed search from a window that is not open.
    EXPECT_FALSE(worddrop::IsWindowOpen(QStringLiteral("KLDAPP")));
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Error finding KLDAPP")});
}

// The two remainders are chosen together: rounding halves up would turn 2.5 into 3, and cutting
// off the fraction would turn 3.5 into 3. Only rounding to even gives 2 and 4.
TEST_F(WordDropStartUp, CentringRoundsHalvesToTheEvenTwip)
{
    // Sizes are in twips, at 15 to the pixel.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width() * 15;
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height() * 15;
    int left = -1, top = -1;
    worddrop::CenterOnScreen(left, top, screenWidth - 5, screenHeight - 7);
    EXPECT_EQ(left, 2); // 2.5
    EXPECT_EQ(top, 4);  // 3.5
    // The message box's centring is the same, and keeps the screen's width.
    int boxLeft = -1, boxTop = -1;
    worddrop::System system;
    system.SetSizeMsgbox(boxLeft, boxTop, screenWidth - 5, screenHeight - 7);
    EXPECT_EQ(boxLeft, 2);
    EXPECT_EQ(boxTop, 4);
    EXPECT_EQ(system.screenWidthTwips(), screenWidth);
}

// Numbers 1, 7 and 9 fill the order and stay as they are. Number 10 still fills its row but is set
// back to 1; 12 is set back to 1 without filling anything, and 0 changes neither value.
TEST_F(WordDropStartUp, ErrrorsSetFillsTheOrderByItsNumber)
{
    worddrop::System system;
    // No filled row contains a 0, so an order that was left alone can be told from one that was
    // written.
    const worddrop::System::Order untouched{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        int errors;
        int errorsAfter;
        worddrop::System::Order order;
    } cases[] = {
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  {7, 7, {3, 2, 1, 6, 5, 4, 9, 8, 7, 10}},
        {9, 9, {6, 5, 4, 2, 1, 3, 8, 10, 7, 9}},  {10, 1, {9, 1, 5, 2, 4, 7, 10, 3, 6, 8}},
        {12, 1, untouched},                      {0, 0, untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errors);
        // ErrrorsSet changes the number in place, so it works on a copy of the case's value.
        int errors = c.errors;
        worddrop::System::Order order = untouched;
        system.ErrrorsSet(errors, order);
        EXPECT_EQ(errors, c.errorsAfter);
        EXPECT_EQ(order, c.order);
    }
}

} // namespace
