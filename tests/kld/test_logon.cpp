// The logon screen: start, spoken prompts and reminders, the password check and the lesson choice.
#include "child_client.h"
#include "kld_fixture.h"
#include "logon.h"
#include "mbox.h"
#include "platform/captions.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "startup.h"
#include "support/scoped_env.h"
#include "support/window_manager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>

using namespace kld;

namespace {

// Takes the logon screen from program start to the chosen lesson, on a data file with one
// administrator and one Spanish learner. Main loads the screen from the hand-over row, and Timer1
// then carries it on, its tag naming the next step and its interval the wait before it. Tests
// either call the handlers directly or send real Qt events, and read the outcome from the timer,
// the sound trace, the box texts and the program-ended mark. Answers to message boxes must be
// queued before the action that opens them. LessonPrograms extends the fixture with fake programs
// that log how they were started.
class LogonScreen : public test::KldTest {
protected:
    // Runs the base set-up first and then adds the two users the tests rely on: 100 is an
    // administrator with code 1, 7 an ordinary learner with code 3.
    void SetUp() override
    {
        KldTest::SetUp();
        addUser(100, QStringLiteral("Admin Uno"), true, 1);
        addUser(7, QStringLiteral("José Pérez"), false, 3);
        data::setUserPassword(100, QStringLiteral("Secret1"));
        data::setUserPassword(7, QStringLiteral("Clave7"));
        // A plain widget takes the place of the drill form, so a test can count how often a drill
        // is opened without running one.
        Logon::drillFormFactory() = [this] {
            ++drillsShown;
            auto *drill = new QWidget;
            drill->setObjectName(QStringLiteral("S1"));
            forms::registerForm(drill);
            return drill;
        };
    }
    // The factory holds a pointer to this fixture, so it is emptied before the fixture goes away.
    void TearDown() override
    {
        Logon::drillFormFactory() = {};
        KldTest::TearDown();
    }

    // Starts the program as Main does: the screen is loaded, nothing has ticked.
    Logon *loaded(long lastUserId, const QString &lastUserName)
    {
        // The hand-over row has to be written before Main runs, because the screen picks its first
        // user from it while loading.
        setPrefs(lastUserName, qlonglong(lastUserId));
        Logon *logon = nullptr;
        // The loader writes to a local variable by reference, so it is cleared again before this
        // method returns. If Main never calls it, the result stays null, which callers test for.
        setLogonLoader([&logon] { logon = new Logon; });
        Main();
        setLogonLoader({});
        return logon;
    }

    // Starts the program as Main does and runs the screen's first two steps.
    Logon *start(long lastUserId, const QString &lastUserName)
    {
        // Calling the timer step by hand saves the real waits. After two steps the tag is
        // Continue2 and the first reminder is 20 seconds away.
        Logon *logon = loaded(lastUserId, lastUserName);
        if (logon) {
            logon->Timer1_Timer();   // Startup
            logon->Timer1_Timer();   // Continue
        }
        return logon;
    }

    // Starts the program and logs on as a learner does: the screen's own timers show it and ask
    // for the password, which is typed key by key into the password box and sent with Enter.
    Logon *logOnAsALearner(long lastUserId, const QString &lastUserName, const QString &password)
    {
        Logon *logon = loaded(lastUserId, lastUserName);
        if (!logon)
            return nullptr;
        waitForPasswordEntry(logon);
        EXPECT_TRUE(logon->isVisible());
        typeAsALearner(logon, password);
        return logon;
    }

    // Lets the screen's own timers run until it asks for the password.
    static void waitForPasswordEntry(Logon *logon)
    {
        // The timers fire only while events are processed, hence the loop. It gives up after 60
        // seconds, so a screen that never gets there fails the check below instead of hanging the
        // run.
        QElapsedTimer clock;
        clock.start();
        while (logon->Timer1->tag() != QLatin1String("Continue2") && clock.elapsed() < 60000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue2")) << "the password is asked for";
    }

    // Types the password key by key into the password box and sends it with Enter.
    static void typeAsALearner(Logon *logon, const QString &password)
    {
        // Each character travels in the event's text, with no real key code, and passes through
        // the box's own key handling. That is what stops the reminders, a step typePassword leaves
        // out.
        for (const QChar typed : password) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QApplication::sendEvent(logon->txtPassword, &press);
        }
        // Compared before Enter is sent, since the password check may empty the box.
        EXPECT_EQ(logon->txtPassword->text(), password);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(logon->txtPassword, &enter);
    }

    // The short way in: the text is set at once and only the Return key reaches the handler. Use
    // typeAsALearner where the typing itself matters.
    void typePassword(Logon *logon, const QString &text)
    {
        logon->txtPassword->setText(text);
        logon->txtPassword_KeyPress(Qt::Key_Return);
    }

    // A learner's click on the prompt line, which only a shown and enabled line can take.
    void clickPromptLine(Logon *logon)
    {
        // A failed ASSERT leaves only this helper: the click is then not sent, and the calling
        // test runs on to its own checks.
        QLabel *line = logon->LabStart[0];
        ASSERT_TRUE(line->isVisibleTo(logon));
        ASSERT_TRUE(line->isEnabled());
        const QPointF middle(line->width() / 2.0, line->height() / 2.0);
        // The release alone is enough to set off the line, so no press is sent before it.
        QMouseEvent release(QEvent::MouseButtonRelease, middle, line->mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(line, &release);
    }

    // Queries the data file anew on every call, so the answer is what was stored and not what the
    // screen still holds in memory.
    QVariant userColumn(long id, const char *column)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(id)});
        return rs.value(QString::fromLatin1(column));
    }

    // Starts at 0 for each test, because GoogleTest builds a new fixture object every time.
    int drillsShown = 0;
};

} // namespace

TEST_F(LogonScreen, ShowsItselfWithTheLastUserAndAsksForThePassword)
{
    Logon *logon = loaded(7, QStringLiteral("José Pérez"));
    ASSERT_NE(logon, nullptr);
    // Loading alone shows nothing; the first timer step, due after 500 ms, makes the screen
    // visible.
    EXPECT_FALSE(logon->isVisible());
    EXPECT_EQ(logon->UserName->currentText(), QStringLiteral("José Pérez"));
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Startup"));
    EXPECT_EQ(logon->Timer1->interval(), 500);

    logon->Timer1_Timer();
    EXPECT_TRUE(logon->isVisible());
    EXPECT_EQ(platform::formCaption(logon), QStringLiteral("KLD_Logon"));
    // The caption is set as KLD_Logon and looked up in lower case, so the search must ignore case.
    EXPECT_TRUE(platform::captionExists(QStringLiteral("kld_logon")));
    EXPECT_EQ(logon->Label1[1]->text(), QStringLiteral("Contraseña"));   // José studies with code 3

    // The second step speaks the prompt and arms the first reminder, 20000 ms later.
    logon->Timer1_Timer();
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$ENTERPASSWORD_S")});
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue2"));
    EXPECT_EQ(logon->Timer1->interval(), 20000);
}

TEST_F(LogonScreen, RemindersFollowEachOtherAndThenTheProgramEnds)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    clearSoundTrace();
    // Each row is one timer step: what it says, then the tag and interval it leaves behind. With
    // the 20 seconds before the first step, an untouched screen lasts 20 + 10 + 10 = 40 seconds.
    const struct {
        const char *said;
        const char *next;
        int interval;
    } steps[] = {{"$IFYOURNAME", "Continue3", 10000}, {"$WAITING", "Quit", 10000}, {"$INACTIVE", "Quit", 0}};
    for (const auto &step : steps) {
        logon->Timer1_Timer();
        EXPECT_EQ(soundTrace().last(), QString::fromLatin1(step.said));
        EXPECT_EQ(logon->Timer1->interval(), step.interval);
        // The last step leaves an interval of 0, after which no step is due, so the tag is no
        // longer compared.
        if (step.interval) {
            EXPECT_EQ(logon->Timer1->tag(), QString::fromLatin1(step.next));
        }
    }
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(LogonScreen, OnlyAKeyThatTypesACharacterStopsTheReminders)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    // Tab is the telling case: it carries a text, "\t", and still must not count as typing. A
    // check for non-empty text alone would let it stop the reminders.
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } quietKeys[] = {
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, {}},   {"Ctrl", Qt::Key_Control, Qt::ControlModifier, {}},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, {}},         {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")},
        {"Left", Qt::Key_Left, Qt::NoModifier, {}},        {"F4", Qt::Key_F4, Qt::NoModifier, {}},
    };
    for (const auto &k : quietKeys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(logon->txtPassword, &press);
        EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue2")) << k.name;
        EXPECT_EQ(logon->Timer1->interval(), 20000) << k.name;
    }
    // A letter moves the tag to SelectName. The step after that is silent and sets the interval to
    // 0, so the program cannot end while someone is typing.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(logon->txtPassword, &letter);
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("SelectName"));
    clearSoundTrace();
    logon->Timer1_Timer();
    EXPECT_TRUE(soundTrace().isEmpty());
    EXPECT_EQ(logon->Timer1->interval(), 0);
    EXPECT_FALSE(forms::programEnded());
}

TEST_F(LogonScreen, APasswordThatDiffersOnlyInCaseAndBlanksLogsOn)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    clearSoundTrace();
    // The stored password is Secret1. Two blanks before, one after and every letter in the other
    // case must still match it.
    typePassword(logon, QStringLiteral("  sECRET1 "));
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$THANKYOU")});
    EXPECT_EQ(logon->Timer1->interval(), 0);
    EXPECT_TRUE(logon->Apps->isVisibleTo(logon));
    EXPECT_EQ(logon->Apps->itemText(0), QStringLiteral("Conversation"));
    EXPECT_EQ(logon->Apps->itemText(1), QStringLiteral("Alphabet"));
    EXPECT_TRUE(logon->BtnRestart[2]->isVisibleTo(logon));   // an administrator gets the users button

    data::Recordset prefs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
    EXPECT_EQ(prefs.value("LastUserName").toString(), QStringLiteral("Admin Uno"));
    EXPECT_EQ(prefs.value("UserID").toInt(), 100);
}

// The learner cannot be handed over to the next program (the data file refuses the write): the
// failure is told and nothing goes on, so that no lesson is played or stored for the learner before.
TEST_F(LogonScreen, AHandOverThatCannotBeWrittenIsToldAndTheProgramEnds)
{
    // The trigger is created only after start, because the hand-over row must still be writable
    // while the program is being set up. From then on every update of that table fails with the
    // given text, which the box has to pass on.
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    ASSERT_NE(logon, nullptr);
    data::GetConn()->execute(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON UsysPreferencesLocal "
                                            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    answerBoxes({2});
    typePassword(logon, QStringLiteral("Clave7"));
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(boxTexts[0].startsWith(QStringLiteral("Usys Prefs Set Error # "))) << boxTexts[0].toStdString();
    EXPECT_TRUE(boxTexts[0].contains(QStringLiteral("readonly"))) << boxTexts[0].toStdString();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(logon->Apps->isVisibleTo(logon));
}

TEST_F(LogonScreen, SpanishLearnerGetsSpanishLessonsAndNoUsersButton)
{
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    ASSERT_NE(logon, nullptr);
    // The lower-case c again differs from the stored Clave7. The list texts follow the code 3 of
    // the user who logged on.
    typePassword(logon, QStringLiteral("clave7"));
    EXPECT_EQ(logon->Apps->itemText(0), QStringLiteral("Conversación"));
    EXPECT_EQ(logon->Apps->itemText(1), QStringLiteral("Alfabeto"));
    EXPECT_FALSE(logon->BtnRestart[2]->isVisibleTo(logon));
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$THANKYOU_S")));
}

TEST_F(LogonScreen, ThreeWrongPasswordsAreRefusedAndTheFourthEndsTheProgram)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    // "secret" lacks the last character and "Secret12" has one too many, so a comparison of only
    // the beginning would let one of them through.
    for (const char *wrong : {"Password", "secret", "Secret12"}) {
        clearSoundTrace();
        typePassword(logon, QString::fromLatin1(wrong));
        EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$INCORRECTPASSWORD")}) << wrong;
        EXPECT_TRUE(logon->txtPassword->text().isEmpty());
        EXPECT_FALSE(logon->Apps->isVisibleTo(logon));
    }
    // Three refusals are still within the limit. The fourth wrong try gets the goodbye in place of
    // the usual refusal and ends the program.
    EXPECT_EQ(logon->WrongPasswordCount, 3);
    clearSoundTrace();
    typePassword(logon, QStringLiteral("nope"));
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$GOODBYE")});
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(LogonScreen, AnEmptyBoxOrAUserWithoutPasswordIsNoWrongPassword)
{
    // User 9 is added without a call to setUserPassword. Neither a typed text nor an empty box may
    // raise the count or open the lesson list for this user.
    addUser(9, QStringLiteral("Sin Clave"));
    Logon *logon = start(9, QStringLiteral("Sin Clave"));
    ASSERT_NE(logon, nullptr);
    typePassword(logon, QStringLiteral("anything"));
    typePassword(logon, QString());
    typePassword(logon, QStringLiteral("again"));
    EXPECT_EQ(logon->WrongPasswordCount, 0);
    EXPECT_FALSE(logon->Apps->isVisibleTo(logon));
    EXPECT_EQ(logon->txtPassword2->text(), QString());   // no stored password reaches a widget
}

// A data file that cannot be read at the check is reported as such, never as a wrong password.
TEST_F(LogonScreen, ADataFileThatCannotBeReadIsReportedAndNoWrongPassword)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    clearSoundTrace();
    answerBoxes({2});   // OK of the report
    {
        // The wrong key is in force only inside this block: loading the screen needed the right
        // one, and the old setting is back before the results are checked.
        const test::ScopedEnv wrongKey(platform::kDataPasswordVariable, "NotTheKey");
        typePassword(logon, QStringLiteral("Secret1"));
    }
    ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join(u'|').toStdString();
    EXPECT_TRUE(boxTexts[0].startsWith(QStringLiteral("Error = "))) << boxTexts[0].toStdString();
    EXPECT_TRUE(boxTexts[0].endsWith(QStringLiteral(" Passcode is missing or incorrect!  Please try again.")));
    // The count must stay at 0, otherwise a few read failures would use up the learner's tries and
    // end the program.
    EXPECT_EQ(logon->WrongPasswordCount, 0);
    EXPECT_FALSE(soundTrace().contains(QStringLiteral("$INCORRECTPASSWORD")));
    EXPECT_FALSE(logon->Apps->isVisibleTo(logon));
    EXPECT_FALSE(forms::programEnded());
}

// The window manager's close ends the program, as the shutdown button does.
TEST_F(LogonScreen, TheWindowManagersCloseEndsTheProgramAsTheShutdownButtonDoes)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    test::closeFromWindowManager(logon);
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(LogonScreen, ChoosingAnotherNameAfterALogonGoesBackToPasswordEntry)
{
    // Uses the real timers and keys, so that the change of name meets the screen in the state a
    // full logon leaves, with its timer stopped.
    Logon *logon = logOnAsALearner(100, QStringLiteral("Admin Uno"), QStringLiteral("Secret1"));
    ASSERT_NE(logon, nullptr);
    ASSERT_TRUE(logon->Apps->isVisibleTo(logon));
    ASSERT_TRUE(logon->BtnRestart[2]->isVisibleTo(logon));
    ASSERT_EQ(logon->Timer1->interval(), 0);
    EXPECT_EQ(logon->windowTitle(), QStringLiteral("The Quorvin Method"));

    // Another name chosen in the list, as a click in its drop-down does.
    clearSoundTrace();
    // The checks that follow run before any event is processed, so the title, the hidden lesson
    // list and the open password box must all change within the selection itself.
    logon->UserName->setCurrentIndex(logon->UserName->findText(QStringLiteral("José Pérez")));
    EXPECT_EQ(logon->windowTitle(), QStringLiteral("El Método Quorvin"));
    EXPECT_FALSE(logon->Apps->isVisibleTo(logon));
    EXPECT_TRUE(logon->txtPassword->isVisibleTo(logon));
    EXPECT_TRUE(logon->txtPassword->isEnabled());
    EXPECT_FALSE(logon->LabStart[0]->isVisibleTo(logon));
    EXPECT_FALSE(logon->BtnRestart[2]->isVisibleTo(logon));   // the administrator has left
    EXPECT_EQ(logon->cLanguage->text(), state().LearnerLanguageName);

    // The whole sequence starts again, in José's language, up to the reminders.
    waitForPasswordEntry(logon);
    EXPECT_EQ(logon->Label1[1]->text(), QStringLiteral("Contraseña"));
    EXPECT_EQ(logon->Timer1->interval(), 20000);
    // Called by hand to save the 20 seconds until the first reminder.
    logon->Timer1_Timer();
    EXPECT_EQ(soundTrace().value(soundTrace().size() - 1), QStringLiteral("$IFYOURNAME_S"));
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue3"));

    // The password of user 7 is accepted here, so the check goes by the newly chosen name and not
    // by the administrator who logged on first.
    typeAsALearner(logon, QStringLiteral("Clave7"));
    EXPECT_TRUE(logon->Apps->isVisibleTo(logon));
    EXPECT_EQ(logon->Apps->itemText(0), QStringLiteral("Conversación"));
    EXPECT_EQ(logon->Timer1->interval(), 0);
}

TEST_F(LogonScreen, EscAsksToQuitAndCancelKeepsTheScreen)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    // Answer 1 is Cancel and answer 0 confirms. The same key is pressed twice, and only the
    // confirmed question may end the program.
    answerBoxes({1});
    EXPECT_TRUE(logon->Form_KeyPress(Qt::Key_Escape));
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("Do you want to quit The Quorvin Method?")});
    EXPECT_FALSE(forms::programEnded());
    answerBoxes({0});
    logon->Form_KeyPress(Qt::Key_Escape);
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(LogonScreen, DrillLessonOpensTheDrillAndHidesTheScreen)
{
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    ASSERT_NE(logon, nullptr);
    typePassword(logon, QStringLiteral("Clave7"));
    // The prompt line and the lesson list are two ways to the same lesson. Each use asks the
    // factory for a drill, so the count goes from 0 to 1 here and to 2 with Apps_Click.
    clickPromptLine(logon);
    EXPECT_EQ(drillsShown, 1);
    EXPECT_FALSE(logon->isVisible());
    logon->Apps_Click();
    EXPECT_EQ(drillsShown, 2);
}

// Adds fake lesson programs at the places where the screen looks for the real ones. Each start
// appends to a log, which the tests read to learn what was launched and with which arguments.
class LessonPrograms : public LogonScreen {
protected:
    // The base set-up goes first, since the log lies in the course folder. The log's path is
    // handed over in the environment, which a child process inherits, so it must be set before
    // anything is started.
    void SetUp() override
    {
        LogonScreen::SetUp();
        log = course.path() + QStringLiteral("/started.log");
        qputenv("KLD_TEST_CERTIFICATE_LOG", QFile::encodeName(log));
        // Both names get a copy of the same executable, so the log tells them apart only by their
        // arguments: [] for the alphabet, [KLDPlovik] for the certificate.
        for (const char *program : {"KLDA.lge", "Plovik.lge"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KLD_FAKE_CERTIFICATE_PATH),
                                    platform::programPath(QString::fromLatin1(program))));
    }
    void TearDown() override
    {
        qunsetenv("KLD_TEST_CERTIFICATE_LOG");
        LogonScreen::TearDown();
    }
    // The argument lists the fake programs were started with, once they have written them.
    QStringList started(int expected)
    {
        // The child writes its line some time after it was started, so the log is polled for up to
        // 20 seconds. All lines found are returned, not just the expected number, so an extra
        // start shows up in the size. On a timeout the shorter list makes the caller's comparison
        // fail.
        QElapsedTimer clock;
        clock.start();
        QStringList lines;
        while (clock.elapsed() < 20000) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= expected)
                break;
            QThread::msleep(20);
        }
        return lines;
    }
    // José Pérez (7) logs on with the hand-over row marking the verb course finished.
    Logon *logOnWithTheVerbsFinished()
    {
        // The mark is set before the program starts, and -1 stands for true. The inner block lets
        // go of the recordset before the logon begins.
        setPrefs(QStringLiteral("José Pérez"), 7);
        {
            data::Recordset prefs;
            data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
            prefs["GrammarFinished"] = -1;
            prefs.Update();
        }
        return logOnAsALearner(7, QStringLiteral("José Pérez"), QStringLiteral("Clave7"));
    }
    // Fills the columns that make the screen offer the certificate instead of a drill. The values
    // differ from those of a reset, for example REZScore 400 against 0, so a test can tell whether
    // a reset reached the row.
    void finishCourse(long id)
    {
        setUserColumn(id, "DateFinished", QStringLiteral("December, 17, 2026"));
        setUserColumn(id, "GrammarFinished", -1);
        setUserColumn(id, "MaxTenseAllowed", 16);
        setUserColumn(id, "REZLastLevelFinished", 80);
        setUserColumn(id, "REZScore", 400);
        setUserColumn(id, "MaxTenseDone", 16);
    }
    QString log;
};

TEST_F(LessonPrograms, AlphabetStartsTheAlphabetProgramUnlessOneRuns)
{
    Logon *logon = start(100, QStringLiteral("Admin Uno"));
    typePassword(logon, QStringLiteral("Secret1"));
    logon->Apps->setCurrentIndex(1);
    logon->Apps_Click();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(started(1), QStringList{QStringLiteral("[]")});   // started with no argument

    // The first click has already set the mark, so it is cleared to let the second click prove
    // itself. The child process shows the caption KLDAPP, which is how a running alphabet program
    // is recognised.
    forms::resetProgramEnded();
    test::CaptionChild running({QStringLiteral("form"), QStringLiteral("KLDAPP")});
    ASSERT_TRUE(running.isReady());
    logon->Apps_Click();
    EXPECT_TRUE(forms::programEnded());
    // The log already holds one line, so started(1) returns at once. The pause gives a wrongly
    // started second program time to write its own line first.
    QThread::msleep(300);
    EXPECT_EQ(started(1).size(), 1);
}

TEST_F(LessonPrograms, AFinishedLearnerWhoAcceptsGetsTheCertificate)
{
    finishCourse(7);
    Logon *logon = logOnAsALearner(7, QStringLiteral("José Pérez"), QStringLiteral("Clave7"));
    ASSERT_NE(logon, nullptr);
    ASSERT_TRUE(logon->Apps->isVisibleTo(logon));
    EXPECT_EQ(logon->LabStart[0]->text(), QStringLiteral("Seleccionar Lección"));
    // Answer 0 accepts the certificate. The second question must then not appear, and no drill may
    // be opened.
    answerBoxes({0});
    clickPromptLine(logon);
    EXPECT_EQ(boxTexts, QStringList{QStringLiteral("¿Desea imprimir el certificado?")});
    EXPECT_EQ(started(1), QStringList{QStringLiteral("[KLDPlovik]")});
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(drillsShown, 0);
}

TEST_F(LessonPrograms, StartingAgainResetsOnlyTheLoggedOnLearner)
{
    finishCourse(7);
    // The administrator's row is filled in the same way as a control: a reset that forgot to limit
    // itself to one user would wipe its score of 400 too.
    finishCourse(100);
    Logon *logon = logOnWithTheVerbsFinished();
    ASSERT_NE(logon, nullptr);
    ASSERT_TRUE(logon->Apps->isVisibleTo(logon));
    // Declines the certificate with 1, accepts starting again with 0 and closes the closing notice
    // with 2.
    answerBoxes({1, 0, 2});
    clickPromptLine(logon);
    ASSERT_EQ(boxTexts.size(), 3);
    EXPECT_EQ(boxTexts[2], QStringLiteral("Tendrá que abrir el programa de nuevo."));
    EXPECT_TRUE(forms::programEnded());

    data::Recordset prefs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
    EXPECT_EQ(prefs.value("GrammarFinished").toInt(), 0);
    // Scores, finished levels and marks go back to 0, while start levels and next positions go
    // back to 1, the first one.
    const struct {
        const char *column;
        int reset;
    } columns[] = {{"REZScore", 0},     {"LastLevelFinished", 0}, {"REZStartLevel", 1},
                   {"ConvStartLevel", 1}, {"MaxTenseDone", 0},    {"NextTense", 1},
                   {"NextSetNumber", 1},  {"REZLastLevelFinished", 0}, {"GrammarFinished", 0}};
    for (const auto &c : columns)
        EXPECT_EQ(userColumn(7, c.column).toInt(), c.reset) << c.column;
    EXPECT_EQ(userColumn(100, "REZScore").toInt(), 400);   // the other learner keeps their progress
}

// A data file that refuses the write: the learner is told the reset failed, not to start again, and
// neither the learner's row nor the hand-over mark changes.
TEST_F(LessonPrograms, AResetThatCannotBeStoredSaysSoAndChangesNothing)
{
    finishCourse(7);
    Logon *logon = logOnWithTheVerbsFinished();
    ASSERT_NE(logon, nullptr);
    // Blocked only after the logon, so that just the reset meets the trigger. The hand-over table
    // stays writable, and its mark must keep its -1 all the same, because the two may not
    // disagree.
    data::GetConn()->execute(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON Users "
                                            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    answerBoxes({1, 0, 2});
    clickPromptLine(logon);
    ASSERT_EQ(boxTexts.size(), 3);
    // The reason given by the database follows the learner's own message after an empty line.
    EXPECT_EQ(boxTexts[2], QStringLiteral("No se pudo reiniciar tu progreso, así que el curso queda como estaba."
                                          "\r\n\r\nattempt to write a readonly database"));
    EXPECT_TRUE(forms::programEnded());
    data::Recordset prefs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
    EXPECT_EQ(prefs.value("GrammarFinished").toInt(), -1);
    EXPECT_EQ(userColumn(7, "REZScore").toInt(), 400);
    EXPECT_EQ(userColumn(7, "GrammarFinished").toInt(), -1);
}

TEST_F(LessonPrograms, DecliningBothQuestionsKeepsTheLessonChoice)
{
    finishCourse(7);
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    typePassword(logon, QStringLiteral("Clave7"));
    // Answer 1 to both the certificate and the fresh start. A third box would make the count 3 and
    // fail the test.
    answerBoxes({1, 1});
    clickPromptLine(logon);
    EXPECT_EQ(boxTexts.size(), 2);
    EXPECT_FALSE(forms::programEnded());
    EXPECT_TRUE(logon->isVisible());
    EXPECT_TRUE(logon->Apps->isVisibleTo(logon));
    EXPECT_EQ(userColumn(7, "REZScore").toInt(), 400);
}

TEST_F(LessonPrograms, DuringTheCertificateWaitInputStartsNothingAndEscEndsAtOnce)
{
    finishCourse(7);
    // Set before the click because the child reads it from the environment it inherits. Eight
    // seconds leave room for the events at 400 and 800 ms to fall within the wait.
    qputenv("KLD_TEST_CERTIFICATE_DELAY_MS", "8000");   // the certificate is slow to show
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    typePassword(logon, QStringLiteral("Clave7"));
    logon->Apps->setCurrentIndex(0);
    answerBoxes({0, 0, 1, 1});   // print the certificate: OK; quit: OK; any box more: Cancel

    // While the screen waits for the certificate: a second click on the prompt line and Enter on
    // the lesson list, then Esc.
    QTimer::singleShot(400, logon, [logon] {
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(logon->LabStart[0], &click);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(logon->Apps, &enter);
        emit logon->Apps->activated(0);   // what Enter in the open list does
    });
    // Comes after the input at 400 ms, so the clicks meet a screen that is still waiting and Esc
    // is the one to end it.
    QTimer::singleShot(800, logon, [logon] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(logon, &escape);
    });
    // std::clock counts processor time and QElapsedTimer real time. If the wait lasts 1000 ms, at
    // most half a second of processor time may be used, which a loop without sleep would exceed.
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer clock;
    clock.start();
    // This call returns only when the wait is over, so the two timers above fire inside it. They
    // can do so only if the wait keeps processing events.
    logon->LabStart_Click(0);
    const qint64 waited = clock.elapsed();
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    qunsetenv("KLD_TEST_CERTIFICATE_DELAY_MS");

    // Esc comes at 800 ms and the certificate at 8000, so a wait under 6000 ms shows that it was
    // Esc that ended it.
    EXPECT_TRUE(forms::programEnded());
    EXPECT_LT(waited, 6000) << "the wait ends with the program, not at its bound";
    EXPECT_LT(cpuSeconds, 0.5 * waited / 1000.0) << "the wait sleeps between its looks";
    EXPECT_EQ(boxTexts, (QStringList{QStringLiteral("¿Desea imprimir el certificado?"),
                                     QStringLiteral("¿Quieres cerrar El Método Quorvin?")}))
        << "no second offer, and no box after the end";
    EXPECT_EQ(drillsShown, 0);
    EXPECT_EQ(started(1), QStringList{QStringLiteral("[KLDPlovik]")});
    // Time for a second certificate program, started by the extra click or Enter, to reach the
    // log.
    QThread::msleep(300);
    EXPECT_EQ(started(1).size(), 1);
}

// Esc closes the open name list without a question; typing then goes into the password box.
TEST_F(LogonScreen, AfterEscClosesTheNameListTypingGoesToThePassword)
{
    Logon *logon = start(7, QStringLiteral("José Pérez"));
    ASSERT_NE(logon, nullptr);
    // Focus belongs to the active window only, so the screen is made active before the list is
    // opened.
    logon->activateWindow();
    QApplication::setActiveWindow(logon);
    QTest::mouseClick(logon->UserName, Qt::LeftButton);   // opens the list
    QAbstractItemView *list = logon->UserName->view();
    ASSERT_TRUE(list->isVisible());
    // The key goes to the open list and not to the screen, whose own Esc handling would ask
    // whether to quit.
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("MBox"))) << "no quit question";
    QApplication::setActiveWindow(logon);   // the window manager gives the screen the keys again
    // The keys below go to whatever widget has the focus, so this check is what shows that closing
    // the list handed it to the password box.
    ASSERT_EQ(QApplication::focusWidget(), logon->txtPassword);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Clave7"));
    EXPECT_EQ(logon->txtPassword->text(), QStringLiteral("Clave7"));
    EXPECT_EQ(logon->UserName->currentText(), QStringLiteral("José Pérez"));
}

// While the narrated introduction speaks (its window is open), the screen says nothing over it: its
// password prompt is left out and each reminder waits until the introduction has ended.
TEST_F(LogonScreen, TheRemindersWaitForTheIntroductionsNarration)
{
    // Uses loaded and not start, because the introduction has to be open before the first timer
    // step.
    Logon *logon = loaded(100, QStringLiteral("Admin Uno"));
    ASSERT_NE(logon, nullptr);
    // An empty widget is enough, since an open window is recognised by its published caption.
    auto *intro = new QWidget;
    platform::setFormCaption(intro, QStringLiteral("Intro"));
    ASSERT_TRUE(IsWindowOpen(QStringLiteral("Intro")));
    clearSoundTrace();
    logon->Timer1_Timer();   // Startup
    logon->Timer1_Timer();   // Continue
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue2"));
    // Three steps are just as many as would otherwise run through both reminders and end the
    // program. Here the tag must stay at Continue2, with an interval above 0 so that the screen
    // looks again.
    for (int tick = 0; tick < 3; ++tick) {
        logon->Timer1_Timer();
        EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue2")) << "the reminder waits";
        EXPECT_GT(logon->Timer1->interval(), 0);
    }
    EXPECT_TRUE(soundTrace().isEmpty()) << soundTrace().join(u',').toStdString();
    EXPECT_FALSE(forms::programEnded());

    // Deleting the widget takes its caption away. The very next step speaks the first reminder, so
    // waiting has delayed the sequence without skipping any of it.
    delete intro;   // the introduction has ended
    logon->Timer1_Timer();
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$IFYOURNAME")});
    EXPECT_EQ(logon->Timer1->tag(), QStringLiteral("Continue3"));
}
