// The first-run set-up: its start, the field rules, installing the first administrator and the
// hand-over to the logon, and the files it writes at installation.
#include "kld_fixture.h"
#include "logon.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "setup_new_user.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "startup.h"
#include "texts.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kld;

TEST(SetupRules, NamesAndPasswords)
{
    // "Jo" is too short, "JOHN SMITH" is all capitals, and "Annabel" is long enough but a single
    // word. The last two hold characters that do not belong in a name: U+202E, which turns the
    // direction of the text shown after it, and a tab. Accented letters are accepted.
    const struct {
        const char *name;
        bool refused;
    } names[] = {
        {"Jo", true},              {"JOHN SMITH", true},       {"john smith", false},
        {"Ann McDonald", false},   {"Annabel", true},          {"12 34", true},
        {"José Pérez", false},     {"Ana \u202Eztiub", true},  {"Ana\tRuiz x", true},
    };
    for (const auto &c : names)
        EXPECT_EQ(SetupNameRefused(QString::fromUtf8(c.name)), c.refused) << c.name;
    // There is an upper limit on length as well: this otherwise acceptable name of two words has
    // 84 characters.
    EXPECT_TRUE(SetupNameRefused(QStringLiteral("Ana ") + QString(80, QLatin1Char('a'))));

    // A password needs at least four characters and no space. "ab d" is long enough and fails by
    // its space alone, and "abcd " shows that a space at the end is not trimmed away but refused.
    for (const char *refused : {"", "abc", "ab d", "abcd "})
        EXPECT_TRUE(SetupPasswordRefused(QString::fromLatin1(refused))) << refused;
    EXPECT_FALSE(SetupPasswordRefused(QStringLiteral("abcd")));

    // Outer spaces are dropped, and the first two words get a capital with the rest in small
    // letters, accented letters included. In "JUAN carlos pérez" the third word stays "pérez".
    const struct {
        const char *typed;
        const char *result;
    } capitals[] = {
        {"john smith", "John Smith"},
        {" jOHN SMITH ", "John Smith"},
        {"ÁNGEL ñúñez", "Ángel Ñúñez"},
        {"JUAN carlos pérez", "Juan Carlos pérez"},
        {"madonna", "Madonna"},
    };
    for (const auto &c : capitals)
        EXPECT_EQ(CapitalizedFullName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;

    // Names with "Mc", in either spelling, or "O'" have capitals inside a word that recapitalising
    // would destroy, so they stay as typed. "Mac" does not count among them.
    for (const char *kept : {"Ann McDonald", "JOE MCX", "Sean O'Brien"})
        EXPECT_TRUE(KeepsTypedCapitals(QString::fromLatin1(kept))) << kept;
    EXPECT_FALSE(KeepsTypedCapitals(QStringLiteral("Ann Macdonald")));
}

namespace {

class Setup : public test::KldTest {
protected:
    void TearDown() override
    {
        // The loader set by these tests refers to the fixture or to a test's local variable. It is
        // removed before the fixture goes, so that a later call cannot reach an object that no
        // longer exists.
        setLogonLoader({});
        KldTest::TearDown();
    }

    // The installer's start on the course as it stands, with the set-up's two start steps run.
    SetupNewUser *start()
    {
        // The logon is replaced by a counter, so a start that hands over to the main program can
        // be seen without opening a window.
        setLogonLoader([this] { ++logonLoads; });
        StartSetup();
        auto *form = findForm();
        // No form is found when the course already has an administrator; the timer steps are then
        // left out and the caller gets null.
        if (form) {
            form->Timer1_Timer();   // Startup
            form->Timer1_Timer();   // Continue: the instructions
        }
        return form;
    }

    // Looks the form up among the loaded ones, since StartSetup is called without taking a pointer
    // from it. Null means that no set-up form is loaded.
    static SetupNewUser *findForm()
    {
        for (QWidget *widget : forms::loadedForms()) {
            if (auto *form = qobject_cast<SetupNewUser *>(widget))
                return form;
        }
        return nullptr;
    }

    // Sets the boxes directly, without the key handlers, so a test can bring values to the install
    // button that Enter would have refused. The language's LostFocus is called by hand because the
    // learner code has to follow the choice.
    static void fillIn(SetupNewUser *form, int languageIndex, const QString &name, const QString &password)
    {
        form->cLanguage->setCurrentIndex(languageIndex);
        form->cLanguage_LostFocus();
        form->Password[1]->setText(name);
        form->Password[2]->setText(password);
    }

    static int rowCount(const char *table)
    {
        data::Recordset rs;
        // The table name is joined into the statement as text, so pass fixed names from the tests,
        // as the callers here do.
        data::GetRS(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table), rs);
        return rs.RecordCount();
    }

    // Closes the message boxes shown without waiting (instructions, field messages).
    static void closeBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MBox *>(widget))
                widget->close();
        }
        // Qt holds back deferred deletions until control returns to an event loop. Sending them
        // here removes the closed boxes at once, so the next look at the open boxes finds new ones
        // only.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets the boxes shown without waiting be answered (bounded, so that a fault cannot hang).
    void waitForAnswers()
    {
        QElapsedTimer waited;
        waited.start();
        // Ends as soon as one box text has been recorded, or after five seconds. Each turn handles
        // events for at most 20 milliseconds, so the time limit is looked at often.
        while (boxTexts.isEmpty() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    int logonLoads = 0;
};

} // namespace

TEST_F(Setup, AFailingStartStepIsACriticalBoxTitledWithTheCourse)
{
    // The message is the error number, two spaces and the description, exactly as compared below.
    ShowSetupStepFailure(platform::RuntimeError(5, QStringLiteral("Invalid procedure call or argument")));
    EXPECT_EQ(systemMessages, QStringList{QStringLiteral("5  Invalid procedure call or argument")});
    EXPECT_EQ(systemMessageTitles, QStringList{QStringLiteral("The Quorvin Method")});
    EXPECT_EQ(systemMessageIcons, QList{platform::SystemMessageIcon::Critical});
}

TEST_F(Setup, OnACourseWithoutAdministratorShowsTheFormWithTheInstructionsInEnglish)
{
    addUser(7, QStringLiteral("Eva Sol"));   // a learner is no administrator
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(logonLoads, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cLanguage->currentText(), QStringLiteral("English"));
    EXPECT_EQ(form->cLanguage->currentData().toInt(), 1);
    EXPECT_EQ(form->focusWidget(), form->cLanguage);
    // Install stays disabled at the start; entering an accepted password is what enables it.
    EXPECT_FALSE(form->Cmd[0]->isEnabled());
    EXPECT_EQ(state().LearnerCode, 1);
    EXPECT_EQ(openBoxTexts(), QStringList{texts::SetupInstructions});
    // The tag is "1" after the two timer steps that start() has run by hand. A change in the
    // number of start steps has to be matched in start().
    EXPECT_EQ(form->Timer1->tag(), QStringLiteral("1"));
}

TEST_F(Setup, WithAnAdministratorTheInstallerStartsTheMainProgram)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    // Null means that no set-up form was loaded; the one call of the loader shows that the logon
    // was started in its place.
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(logonLoads, 1);
}

TEST_F(Setup, NameBoxRefusesCapitalsAndShortNamesAndRecapitalisesTheRest)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    QLineEdit *name = form->Password[1];
    for (const char *refused : {"Jo", "JOHN SMITH"}) {
        // The boxes do not block, so the instructions and the message of the previous round are
        // still open. They are closed first, to leave exactly one text to compare.
        closeBoxes();
        name->setFocus();
        name->setText(QString::fromLatin1(refused));
        EXPECT_TRUE(form->Name_KeyPress(Qt::Key_Return)) << refused;   // swallowed
        EXPECT_EQ(openBoxTexts(), QStringList{texts::SetupNameRefused}) << refused;
        EXPECT_EQ(form->focusWidget(), name);
        // A refused name stays in the box, with the focus on it, so that the user can correct it.
        // A refused password, by contrast, is cleared.
        EXPECT_EQ(name->text(), QString::fromLatin1(refused));
    }

    name->setText(QStringLiteral("john smith"));
    // False lets the key go on to the box. By now the handler has already rewritten the name and
    // moved the focus to the password.
    EXPECT_FALSE(form->Name_KeyPress(Qt::Key_Return));
    EXPECT_EQ(name->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(form->focusWidget(), form->Password[2]);

    // "Mc" keeps its capitals, on Enter and when the focus enters the password box.
    name->setFocus();
    name->setText(QStringLiteral("Ann McDonald"));
    EXPECT_FALSE(form->Name_KeyPress(Qt::Key_Return));
    // Unlike with "john smith", the handler leaves the focus where it is for such a name. The test
    // therefore calls the password box's GotFocus itself, to check that this second place does not
    // recapitalise the name either.
    EXPECT_EQ(form->focusWidget(), name);
    form->Password_GotFocus();
    EXPECT_EQ(name->text(), QStringLiteral("Ann McDonald"));
}

TEST_F(Setup, BackspaceCorrectsANameAndLeavesOnlyAnEmptyBox)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    form->Password[1]->setFocus();
    form->Password[1]->setText(QStringLiteral("Ann"));
    // With text in the box the key is passed on, so it deletes a character as usual. In an empty
    // box it is swallowed and the focus goes one field back: from the password to the name, and
    // from the name to the language.
    EXPECT_FALSE(form->Name_KeyPress(Qt::Key_Backspace));
    EXPECT_EQ(form->focusWidget(), form->Password[1]);

    form->Password[1]->clear();
    EXPECT_TRUE(form->Name_KeyPress(Qt::Key_Backspace));
    EXPECT_EQ(form->focusWidget(), form->cLanguage);

    form->Password[2]->setFocus();
    EXPECT_TRUE(form->Password_KeyPress(Qt::Key_Backspace));
    EXPECT_EQ(form->focusWidget(), form->Password[1]);
}

TEST_F(Setup, ShortOrSpacedPasswordsAreRefusedAndAGoodOneEnablesInstall)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    form->Password[1]->setText(QStringLiteral("John Smith"));
    QLineEdit *password = form->Password[2];
    // Sounds from the start are dropped, so the trace holds just what the password box causes:
    // nothing for a refusal, one entry for a good password.
    clearSoundTrace();

    for (const char *refused : {"abc", "ab d"}) {
        password->setText(QString::fromLatin1(refused));
        EXPECT_TRUE(form->Password_KeyPress(Qt::Key_Return));
        EXPECT_TRUE(password->text().isEmpty()) << refused;
        EXPECT_FALSE(form->Cmd[0]->isEnabled()) << refused;
    }
    // The instructions box from the start is still open, so the test looks for the message among
    // the texts instead of comparing the whole list.
    EXPECT_TRUE(openBoxTexts().contains(texts::SetupPasswordRefused));
    EXPECT_TRUE(soundTrace().isEmpty());

    password->setText(QStringLiteral("abcd"));
    // True only says that Enter was swallowed, and it comes back for good and bad passwords alike.
    // The enabled button and the sound tell them apart.
    EXPECT_TRUE(form->Password_KeyPress(Qt::Key_Return));
    EXPECT_TRUE(form->Cmd[0]->isEnabled());
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$TOINSTALL")});

    // Leaving the password box forward checks it; going back to the name does not.
    password->setText(QStringLiteral("ab"));
    // Here true means that the password was refused. "ab" is too short, so the box is emptied as
    // it is on Enter.
    EXPECT_TRUE(form->Password_Validate());
    EXPECT_TRUE(password->text().isEmpty());
}

TEST_F(Setup, InstallInSpanishCreatesAdministrator100AndTheLogonTakesTheirPassword)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    closeBoxes();
    fillIn(form, form->cLanguage->findText(QStringLiteral("Español")), QStringLiteral("José Pérez"),
           QStringLiteral("Clave1"));
    EXPECT_EQ(state().LearnerCode, 3);
    // Answers are button positions counted from 0: 0 agrees to the installation, 1 cancels it.
    answerBoxes({0});
    form->Cmd_Click(0);
    EXPECT_EQ(boxTexts, QStringList{texts::SetupConfirm.forCode(3)});
    EXPECT_EQ(boxTexts.first(), QStringLiteral("¿Continuar con la instalación de \"El Método Quorvin\"?"));

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    // The administrator gets the number 100, and the learning language is the code of the
    // interface chosen in the form, 3 for Spanish.
    EXPECT_EQ(rs.value("UserID").toInt(), 100);
    EXPECT_EQ(rs.value("FullName").toString(), QStringLiteral("José Pérez"));
    EXPECT_EQ(rs.value("IsAdmin").toInt(), 1);
    EXPECT_EQ(rs.value("LearningLanguage").toInt(), 3);
    // The name is also stored as the last user. The start-up reads this row, which is how the
    // logon comes to open with the new administrator already chosen.
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("José Pérez"));
    // Cmd_Click writes the rows and leaves the rest to Timer2, tagged "Install". The test runs
    // that step by hand further down instead of waiting half a second.
    EXPECT_EQ(form->Timer2->tag(), QStringLiteral("Install"));
    EXPECT_EQ(form->Timer2->interval(), 500);

    // The completion runs the start routine while the set-up's own windows ("KLD") are still
    // there: they do not count as another copy of the program.
    Logon *logon = nullptr;
    // A real logon takes the place of the counter, because the test goes on to type the password
    // into it.
    setLogonLoader([&logon] { logon = new Logon; });
    // The guarded pointer turns null when the form is destroyed, so it can be checked after the
    // deferred deletion, when the plain pointer is no longer valid.
    QPointer<SetupNewUser> setup(form);
    form->Timer2_Timer();
    ASSERT_NE(logon, nullptr);
    EXPECT_FALSE(forms::programEnded());
    EXPECT_TRUE(openBoxTexts().contains(texts::SetupDone));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(setup.isNull());

    // The logon opens at the new administrator's password, and typing it at once logs on.
    logon->Timer1_Timer();
    logon->Timer1_Timer();
    EXPECT_EQ(logon->UserName->currentText(), QStringLiteral("José Pérez"));
    EXPECT_EQ(logon->focusWidget(), logon->txtPassword);
    EXPECT_TRUE(logon->LabStart[0]->isVisible());
    EXPECT_EQ(logon->LabStart[0]->text(), QStringLiteral("Escriba La Contraseña"));
    // Installed as "Clave1" and typed as "clave1": the logon accepts the password whatever its
    // capitals.
    logon->txtPassword->setText(QStringLiteral("clave1"));
    logon->txtPassword_KeyPress(Qt::Key_Return);
    EXPECT_TRUE(logon->Apps->isVisible());
    EXPECT_TRUE(logon->BtnRestart[2]->isVisible());   // the administrator's button
}

TEST_F(Setup, InstallChecksTheRulesBeforeAskingAndCancelWritesNothing)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    const struct {
        const char *name;
        const char *password;
        QString message;
    } refusals[] = {
        {"JOHN SMITH", "abcd", texts::SetupNameRefused},
        {"John Smith", "ab d", texts::SetupPasswordRefused},   // long enough to leave the box
    };
    for (const auto &c : refusals) {
        closeBoxes();
        boxTexts.clear();
        fillIn(form, 0, QString::fromLatin1(c.name), QString::fromLatin1(c.password));
        answerBoxes({2});   // a confirmation asked by mistake would be cancelled
        form->Cmd_Click(0);
        // The refusal is shown without waiting, so Cmd_Click can return before the box has been
        // answered and its text recorded.
        waitForAnswers();
        EXPECT_EQ(boxTexts, QStringList{c.message}) << c.name;
    }
    // The last case had a refused password, and the refusal at the install button clears the box
    // just as Enter does.
    EXPECT_TRUE(form->Password[2]->text().isEmpty());

    closeBoxes();
    boxTexts.clear();
    fillIn(form, 0, QStringLiteral("John Smith"), QStringLiteral("abcd"));
    answerBoxes({1});
    form->Cmd_Click(0);
    EXPECT_EQ(boxTexts, QStringList{texts::SetupConfirm.forCode(1)});
    EXPECT_EQ(rowCount("Users"), 0);
    EXPECT_EQ(rowCount("UsysPreferencesLocal"), 0);
    // An empty tag shows that no completion step is waiting, so a cancelled installation cannot
    // finish later through Timer2.
    EXPECT_TRUE(form->Timer2->tag().isEmpty());
    EXPECT_FALSE(forms::programEnded());
}

TEST_F(Setup, AnAdministratorAddedMeanwhileMeansNothingIsWritten)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    closeBoxes();
    fillIn(form, 0, QStringLiteral("John Smith"), QStringLiteral("abcd"));
    // Added after the form has opened, so the check made at the start cannot have seen it. The
    // install button has to look again once the user has agreed, which is why two boxes are
    // expected: the question, then the message.
    addUser(5, QStringLiteral("Admin Uno"), true);   // another set-up finished first
    answerBoxes({0, 2});
    form->Cmd_Click(0);
    EXPECT_EQ(boxTexts, (QStringList{texts::SetupConfirm.forCode(1), texts::SetupAlreadyInstalled}));
    // The one row is the administrator added above; John Smith is not written, and neither is a
    // preferences row.
    EXPECT_EQ(rowCount("Users"), 1);
    EXPECT_EQ(rowCount("UsysPreferencesLocal"), 0);
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(Setup, EscAsksInEnglishAndTheExitButtonEndsAtOnce)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    closeBoxes();
    fillIn(form, 2, QString(), QString());   // Spanish interface: the question stays English
    answerBoxes({1});
    EXPECT_TRUE(form->Form_KeyPress(Qt::Key_Escape));
    EXPECT_EQ(boxTexts, QStringList{texts::SetupQuitQuestion});
    EXPECT_FALSE(forms::programEnded());

    // Focus alone is enough for the exit button: the program ends without a click and without the
    // question that Esc asks.
    form->Cmd_GotFocus(1);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(rowCount("Users"), 0);
}

// The window manager's close asks as Esc does: Cancel keeps the form, OK ends the program.
TEST_F(Setup, TheWindowManagersCloseAsksAsEscDoes)
{
    SetupNewUser *form = start();
    ASSERT_NE(form, nullptr);
    closeBoxes();
    answerBoxes({1});
    test::closeFromWindowManager(form);
    EXPECT_EQ(boxTexts, QStringList{texts::SetupQuitQuestion});
    EXPECT_FALSE(forms::programEnded());
    // Qt hides a window whose close event is accepted, so a form that is still visible shows that
    // Cancel turned the request down.
    EXPECT_TRUE(form->isVisible());
    answerBoxes({0});
    test::closeFromWindowManager(form);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(rowCount("Users"), 0);
}

// --- Files written at installation ----------------------------------------------------------

namespace {

// Gives each test the resource bundle and a table of twenty rows, 101 to 120, that pair a resource
// number with a file name.
class InstallFiles : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so nothing is
        // tested against a bundle that did not load.
        ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_INSTALL_FILES_BUNDLE)));
        // Resource 101 stands for all twenty: the tests compare every written file with it, so the
        // resources in the bundle must have the same content.
        sample = platform::loadResource(QStringLiteral("101"));
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysFiles"), rs);
        for (int number = 101; number <= 120; ++number) {
            rs.AddNew();
            rs["Number"] = number;
            rs["FileName"] = QStringLiteral("file%1.txt").arg(number);
            rs.Update();
        }
    }
    static void nameFile(int number, const QString &name)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysFiles WHERE Number = ?"), rs, {number});
        rs["FileName"] = name;
        rs.Update();
    }
    // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
    // Comparisons therefore mean something only while the expected content is not empty.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray sample;
};

} // namespace

TEST_F(InstallFiles, WritesEachNumberedResourceOnceAndNeverOverAFile)
{
    // File 105 exists before the installation and must keep its text. It lies in the middle of the
    // range, so the loop below also shows that the files after it are still written.
    const QString kept = platform::programPath(QStringLiteral("file105.txt"));
    QFile existing(kept);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own");
    existing.close();

    SetupNewUser::INSTALL_NEW_FILES();
    EXPECT_TRUE(systemMessages.isEmpty()) << systemMessages.join(QLatin1Char('\n')).toStdString();
    // With an empty sample, files that were never written would compare equal to it.
    ASSERT_FALSE(sample.isEmpty());
    for (int number = 101; number <= 120; ++number) {
        if (number != 105) {
            EXPECT_EQ(contentOf(platform::programPath(QStringLiteral("file%1.txt").arg(number))), sample) << number;
        }
    }
    EXPECT_EQ(contentOf(kept), QByteArray("the user's own"));
}

TEST_F(InstallFiles, ANameThatIsNoPlainFileNameIsReportedAndNothingLeavesTheFolder)
{
    const QString outside = course.path() + QStringLiteral("/outside.txt");
    // A step up, an absolute path, a subfolder, the parent folder itself and an empty name: none
    // is a plain file name, and each has to stop the installation.
    for (const QString &name : {QStringLiteral("../outside.txt"), outside, QStringLiteral("tmp/inside.txt"),
                                QStringLiteral(".."), QString()}) {
        SCOPED_TRACE(name.toStdString());
        systemMessages.clear();
        // Each round compares the report under this same name, so the one left by the round before
        // is removed first.
        QFile::remove(course.path() + QStringLiteral("/RES Problem 0.txt"));
        // Row 103 is the third of twenty. Files 101 and 102 come before it and are written; the
        // error ends the run there, so 104 must not exist.
        nameFile(103, name);
        SetupNewUser::INSTALL_NEW_FILES();
        EXPECT_FALSE(QFile::exists(outside));
        EXPECT_FALSE(QFile::exists(platform::tempFolder() + QStringLiteral("/inside.txt")));
        EXPECT_EQ(contentOf(platform::programPath(QStringLiteral("file102.txt"))), sample);
        EXPECT_FALSE(QFile::exists(platform::programPath(QStringLiteral("file104.txt"))));
        ASSERT_EQ(systemMessages.size(), 1);
        EXPECT_TRUE(systemMessages.first().startsWith(QStringLiteral("52  at INSTALL_NEW_FILES on 3-17-22 ")));
        const QString report = course.path() + QStringLiteral("/RES Problem 0.txt");
        // The report starts with its own path, and the text follows directly with no space or line
        // break between them.
        EXPECT_EQ(QString::fromUtf8(contentOf(report)), report + QStringLiteral("At INSTALL_NEW_FILES error"));
    }
}
