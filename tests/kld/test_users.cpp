// The user administration: opening for an administrator, the record in the shown user's language,
// the enabled states, the name check, adding, deleting and saving users, and the User profile.
#include "drill_form.h"
#include "kld_fixture.h"
#include "logon.h"
#include "platform/form_timer.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "program_messages.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "startup.h"
#include "user.h"
#include "user_prefs.h"
#include "users.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

using namespace kld;

namespace {

// Columns that only the administrator's save may change.
const QStringList kAdministered = {QStringLiteral("FullName"), QStringLiteral("UserName"),
                                   QStringLiteral("Password"), QStringLiteral("IsAdmin"),
                                   QStringLiteral("LearningLanguage"), QStringLiteral("MaxTenseAllowed"),
                                   QStringLiteral("REZStartLevel")};

// Drives the real logon screen and user form against the test database. Messages go to a recording
// handler that answers questions from a queue, so a test sets answers, presses a button by its
// index and then compares shown and the stored rows. User 100 starts as the sole administrator,
// and tests count on added users following from 101.
class UsersForm : public test::KldTest {
protected:
    void SetUp() override
    {
        KldTest::SetUp();
        addUser(100, QStringLiteral("Admin One"), true, 1);
        data::setUserPassword(100, QStringLiteral("Secret1"));
        // Messages are recorded; a question takes the next answer (OK when none is left).
        previous = program_messages::setHandler([this](const QString &text, bool) {
            shown << text;
            const bool question = text.contains(QLatin1Char('?'));
            // Only a text with a question mark takes an answer from the queue. A plain notice
            // leaves the answer false and the queue untouched, so answers = {true, false} means
            // yes to the first question and no to the second, however many notices come between
            // them.
            state().MessageAnswer = question && (answers.empty() || answers.front());
            if (question && !answers.empty())
                answers.pop_front();
        });
        // The logon screen creates the user form through this factory. Loading it under the name
        // "Users" is what lets open() and the isFormLoaded checks find it.
        Logon::usersFormFactory() = [] { return forms::loadForm<Users>(QStringLiteral("Users")); };
    }
    void TearDown() override
    {
        // Both hooks outlive a single test, and the message handler captures this fixture, so they
        // are reset before the fixture goes away.
        Logon::usersFormFactory() = {};
        program_messages::setHandler(previous);
        KldTest::TearDown();
    }

    // Logs the user on at the logon screen as a learner does.
    Logon *logOn(long id, const QString &name, const QString &password)
    {
        // The preferences name the user as the last one logged on, so the logon screen that Main
        // opens has this user to start with.
        setPrefs(name, qlonglong(id));
        Logon *logon = nullptr;
        // The loader keeps a reference to the local pointer, so it is valid only during this
        // function and is removed right after Main. If Main opens no logon screen, the pointer
        // stays null and the caller gets null.
        setLogonLoader([&logon] { logon = new Logon; });
        Main();
        setLogonLoader({});
        if (!logon)
            return nullptr;
        // The timer's steps are called by hand, twice, to bring the screen to the password without
        // waiting for real time.
        logon->Timer1_Timer();
        logon->Timer1_Timer();
        logon->txtPassword->setText(password);
        // Return in the password box submits it, as a learner would.
        logon->txtPassword_KeyPress(Qt::Key_Return);
        QApplication::processEvents();   // the lesson list's queued F4
        return logon;
    }

    // The administrator logs on and opens the user administration with the users button.
    Users *open()
    {
        logon = logOn(100, QStringLiteral("Admin One"), QStringLiteral("Secret1"));
        if (!logon)
            return nullptr;
        // Index 2 on the logon screen is the users button; the same index on the user form adds a
        // user.
        logon->BtnRestart_Click(2);
        Users *users = nullptr;
        // The form is created inside the click, so it has to be looked up among the loaded forms.
        // Null is returned when the click opened none.
        for (QWidget *form : forms::loadedForms()) {
            if (auto *found = qobject_cast<Users *>(form))
                users = found;
        }
        if (users) {
            users->activateWindow();
            // Focus and key events depend on an active window, and many tests below check which
            // box has the focus.
            QApplication::setActiveWindow(users);
        }
        // Messages and sounds from logging on are dropped, so a test sees just what the user form
        // itself causes. Queued answers are not cleared here, which is why tests set them after
        // open().
        shown.clear();
        clearSoundTrace();
        return users;
    }

    // Gives the stored record by column name. An empty map means that there is no such user, which
    // the tests for adding and deleting rely on.
    QVariantMap row(long id)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(id)});
        QVariantMap values;
        if (rs.RecordCount() > 0) {
            for (const QString &field : rs.fieldNames())
                values[field] = rs.value(field);
        }
        return values;
    }

    // Reads the hand-over row from the table itself, not through the module that writes it.
    QVariant handedOver(const char *column)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
        return rs.value(QString::fromLatin1(column));
    }

    static void pick(QComboBox *list, const QString &text)
    {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user.
        // Without this line the form would not react to the pick.
        emit list->activated(index);
    }

    // Types the text as keys do, letters beyond ASCII included.
    static void typeText(QWidget *box, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static QStringList items(const QComboBox *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // A learner with progress in every activity.
    void addLearnerWithProgress(long id, const QString &name, long learnerCode)
    {
        addUser(id, name, false, learnerCode);
        data::setUserPassword(id, QStringLiteral("Old1"));
        // The numbers are chosen to differ from those of a fresh user, for example start level 12
        // against 1 and score 55 against 0. A save that resets progress, or a new user that
        // inherits it, therefore shows up.
        const std::pair<const char *, QVariant> progress[] = {
            {"REZStartLevel", 12},      {"REZLastLevelFinished", 11}, {"REZScore", 55},
            {"MaxTenseAllowed", 5},     {"MaxTenseDone", 2},          {"NextTense", 3},
            {"NextSetNumber", 2},       {"GrammarFinished", 0},       {"DateFinished", QStringLiteral("Not Completed")},
            {"ConvStartLevel", 7},      {"ConvLastLevelFinished", 6}, {"WordDropStartLevel", 4},
            {"WordDropLevelFinished", 3}, {"MaxWordDropLevel", 5},   {"StartLevel", 4},
            {"LastLevelFinished", 3},   {"LetterDropLevelFinished", 2}, {"AutoShutDown", 1},
        };
        for (const auto &[column, value] : progress)
            setUserColumn(id, QString::fromLatin1(column), value);
    }

    program_messages::Handler previous;
    // Taken from the front, one for each question. When the queue is empty, a question is answered
    // with yes.
    std::deque<bool> answers;
    QStringList shown;
    Logon *logon = nullptr;
};

// --- Opening and the record in the shown user's language ---------------------------------------

TEST_F(UsersForm, OpensForAnAdministratorWhoHasLoggedOnOnly)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    data::setUserPassword(101, QStringLiteral("Clave2"));

    // The guarded pointer turns null when the form is destroyed, which is how the end of a refused
    // form is checked without touching freed memory.
    QPointer<Users> direct = new Users;   // nobody has logged on
    direct->show();
    // The refusal happens on showing: the form can be created, but it stays hidden and gives the
    // message.
    EXPECT_FALSE(direct->isVisible());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Only an administrator who has logged on can manage the users.")});
    test::closeAllForms();
    EXPECT_TRUE(direct.isNull());

    shown.clear();
    Logon *learner = logOn(101, QStringLiteral("Learner Two"), QStringLiteral("Clave2"));
    ASSERT_NE(learner, nullptr);
    learner->BtnRestart_Click(2);   // the button is not there for a learner
    QPointer<Users> afterLearner = new Users;
    afterLearner->show();
    EXPECT_FALSE(afterLearner->isVisible());
    // One message in total: the click on the missing button opened nothing and said nothing, and
    // the form created directly was refused once.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(UsersForm, ShowsTheNewestUserInThatUsersLanguageOverTheAdministratorsBackground)
{
    // Code 3 gives Spanish labels, while the administrator has code 1. User 101 has the highest
    // number and is therefore the one shown first.
    addUser(101, QStringLiteral("Learner Two"), false, 3);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->isVisible());
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Two"));
    EXPECT_EQ(users->cUserName->currentText(), QStringLiteral("Learner Two"));
    EXPECT_EQ(users->UserID->text(), QStringLiteral("101"));
    const QStringList labels = {users->Lab[0]->text(), users->Lab[1]->text(), users->Lab[2]->text(),
                                users->Lab[3]->text(), users->Lab[4]->text()};
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Nombre"), QStringLiteral("Contraseña"),
                                   QStringLiteral("Administrador"), QStringLiteral("Idioma"),
                                   QStringLiteral("Tiempo Máximo")}));
    EXPECT_EQ(users->BtnRestart[1]->text(), QStringLiteral("Borrar"));
    EXPECT_EQ(users->BtnRestart[2]->text(), QStringLiteral("Agregar Usuario"));
    EXPECT_EQ(users->BtnRestart[3]->text(), QStringLiteral("Cerrar"));
    EXPECT_EQ(items(users->Administrator), (QStringList{QStringLiteral("Sí"), QStringLiteral("No")}));
    EXPECT_EQ(users->Administrator->currentText(), QStringLiteral("No"));
    EXPECT_EQ(users->cLanguage->currentText(), QStringLiteral("Español"));
    EXPECT_TRUE(users->Password->text().isEmpty());   // never the stored password
    // Showing a record changes the shared learner code to that of the shown user, not of the
    // administrator. Code that reads it while this form is open gets the shown user's language.
    EXPECT_EQ(state().LearnerCode, 3);

    // The background is the one of the administrator's language, chosen before the learner is shown.
    EXPECT_TRUE(showsPicture(users->FormPic, QStringLiteral("J_Users")));

    // Loading and showing count as no change: Done leaves without a question.
    users->BtnRestart_Click(3);
    EXPECT_TRUE(shown.isEmpty());
    // A form that closes is deleted through a posted event, and no event loop runs here to deliver
    // it. Without this line the form would still count as loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Users")));
    EXPECT_TRUE(logon->isVisible());
}

class TenseListByLearnerCode : public UsersForm, public ::testing::WithParamInterface<long> {};

// The code makes two separate choices. Codes 1 and 3 take the names from Tense, 2 and 4 from
// TenseTranslation, while 1 and 2 give English labels, 3 and 4 Spanish. Code 2 therefore shows
// "Password" beside translated tense names.
TEST_P(TenseListByLearnerCode, HoldsTheSixteenNamesOfTheColumnForTheCode)
{
    const long code = GetParam();
    addUser(101, QStringLiteral("Learner Two"), false, code);
    setUserColumn(101, QStringLiteral("MaxTenseAllowed"), 4);
    Users *users = open();
    ASSERT_NE(users, nullptr);

    const QString column = code == 1 || code == 3 ? QStringLiteral("Tense") : QStringLiteral("TenseTranslation");
    QStringList expected;
    data::Recordset tenses;
    // Rows with a SortOrder of 0 or less are left out, and the order must be that of the list,
    // since the two are compared entry by entry.
    data::GetRS(QStringLiteral("SELECT * FROM Tenses WHERE SortOrder > 0 ORDER BY SortOrder"), tenses);
    for (; !tenses.Eof(); tenses.MoveNext())
        expected << tenses.value(column).toString();
    ASSERT_EQ(expected.size(), 16);
    EXPECT_EQ(items(users->MaxTenseAllowed), expected);
    // The stored tense counts from 1 and the list from 0, so a stored 4 selects the entry at index
    // 3.
    EXPECT_EQ(users->MaxTenseAllowed->currentText(), expected.at(3));
    EXPECT_EQ(users->MaxTense->text(), QStringLiteral("4"));
    EXPECT_EQ(users->Lab[1]->text(), code < 3 ? QStringLiteral("Password") : QStringLiteral("Contraseña"));
    EXPECT_EQ(users->Administrator->itemText(0), code < 3 ? QStringLiteral("Yes") : QStringLiteral("Sí"));
}

INSTANTIATE_TEST_SUITE_P(Codes, TenseListByLearnerCode, ::testing::Values(1L, 2L, 3L, 4L));

TEST_F(UsersForm, TheOnlyAdministratorsRightAndDeleteAreDisabledWhereTheyMustBe)
{
    // With no other user in the table, the form opens on the sole administrator, who can neither
    // give up the right nor be deleted.
    Users *alone = open();
    ASSERT_NE(alone, nullptr);
    EXPECT_FALSE(alone->Administrator->isEnabled());
    EXPECT_FALSE(alone->BtnRestart[1]->isEnabled());
    // The grey is set in the button's palette, so the disabled state has to be checked for its
    // colour as well.
    EXPECT_EQ(alone->BtnRestart[1]->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    test::closeAllForms();

    addUser(101, QStringLiteral("Learner Two"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->Administrator->isEnabled());   // the learner shown
    EXPECT_TRUE(users->BtnRestart[1]->isEnabled());
    // The enabled state belongs to the shown record, so each pick must work it out again: locked
    // for the sole administrator, free for the learner.
    pick(users->cUserName, QStringLiteral("Admin One"));
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Admin One"));
    EXPECT_EQ(users->Administrator->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(users->Administrator->isEnabled());
    pick(users->cUserName, QStringLiteral("Learner Two"));
    EXPECT_TRUE(users->Administrator->isEnabled());

    // The second administrator is added while the form is open. Picking the first one must then
    // count afresh and not rely on what was known at opening.
    addUser(102, QStringLiteral("Admin Three"), true, 1);
    pick(users->cUserName, QStringLiteral("Admin One"));
    EXPECT_TRUE(users->Administrator->isEnabled());
}

// --- Saving -----------------------------------------------------------------------------------

TEST_F(UsersForm, SavingALearnerWritesOnlyWhatTheAdministratorChanged)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    // The snapshot is taken before the form opens, so a write during loading would be noticed too.
    const QVariantMap before = row(101);
    Users *users = open();
    ASSERT_NE(users, nullptr);

    users->Password->setFocus();
    QTest::keyClicks(users->Password, QStringLiteral("NewPass9"));
    // This entry stands for code 2, as the stored LearningLanguage shows below.
    pick(users->cLanguage, QStringLiteral("Spanish as a Second Language"));
    answers = {true};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Do you wish to save your changes?")});

    const QVariantMap after = row(101);
    // Every other column is compared, progress included. A save that wrote back the whole form, or
    // defaults for what it does not show, would fail here with the name of the column.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QLatin1String("Password") && it.key() != QLatin1String("LearningLanguage")) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(after.value(QStringLiteral("LearningLanguage")).toInt(), 2);
    // The typed text must not be stored as it is, so it is tested with checkUserPassword, which
    // also ignores letter case.
    EXPECT_NE(after.value(QStringLiteral("Password")).toString(), QStringLiteral("NewPass9"));
    EXPECT_TRUE(data::checkUserPassword(101, QStringLiteral("newpass9")));
    EXPECT_FALSE(data::checkUserPassword(101, QStringLiteral("Old1")));
    // Saving an existing user leaves the hand-over row with the administrator. Adding one moves it
    // to the new user.
    EXPECT_EQ(handedOver("UserID").toInt(), 100);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Users")));
}

// The hand-over row keeps naming the administrator who logged on: a drill started after saving a
// learner drills the administrator, and its finished set never reaches the saved learner's row.
TEST_F(UsersForm, ADrillAfterSavingALearnerIsTheLoggedOnAdministrators)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    // The administrator needs a start level and allowed tenses for the drill to have a set to
    // finish.
    setUserColumn(100, QStringLiteral("REZStartLevel"), 1);
    setUserColumn(100, QStringLiteral("MaxTenseAllowed"), 16);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    pick(users->cUserName, QStringLiteral("Learner Two"));
    users->Password->setFocus();
    QTest::keyClicks(users->Password, QStringLiteral("NewPass9"));
    answers = {true};
    users->BtnRestart_Click(3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(forms::isFormLoaded(QStringLiteral("Users")));
    EXPECT_TRUE(data::checkUserPassword(101, QStringLiteral("NewPass9")));
    EXPECT_EQ(handedOver("UserID").toInt(), 100);
    EXPECT_EQ(handedOver("UserName").toString(), QStringLiteral("Admin One"));

    // Both rows are read after the save, so the comparison below sees only what the drill does.
    const QVariantMap learnerBefore = row(101);
    const QVariantMap adminBefore = row(100);
    auto *drill = forms::loadForm<S1>(QStringLiteral("S1"));
    // The drill's own timers are stopped, so that nothing but the FinishSet call below moves it
    // on.
    for (platform::FormTimer *timer : {drill->Timer1, drill->Timer2, drill->Timer3})
        timer->setEnabled(false);
    EXPECT_EQ(drill->UserID->text(), QStringLiteral("100"));
    // Finishing the set writes progress to the row of the user named in the drill's label, which
    // must be 100.
    drill->FinishSet();
    const QVariantMap learnerAfter = row(101);
    for (auto it = learnerBefore.cbegin(); it != learnerBefore.cend(); ++it)
        EXPECT_EQ(learnerAfter.value(it.key()), it.value()) << it.key().toStdString();
    // This change shows that the set was really recorded. Without it, the unchanged learner would
    // prove nothing, because a drill that wrote no row would pass as well.
    EXPECT_NE(row(100).value(QStringLiteral("REZLastLevelFinished")),
              adminBefore.value(QStringLiteral("REZLastLevelFinished")));
    drill->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One case: box is typed, stored is the level expected in the row, boxAfter is what the box then
// reads, and reported tells whether the type mismatch is expected. An empty told means that no
// word about raising may appear.
struct LevelCase {
    const char *box;
    int stored;
    const char *boxAfter;
    bool reported;
    const char *told = ""; // what the administrator is told of a raise not applied
    long code = 1;         // the shown learner's code, the language of the message
};

// GoogleTest finds this overload by the type of its argument. Without it, a case would be named by
// its raw bytes, which include pointer values and so can differ from run to run.
void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << "box \"" << c.box << '"';
}

class StartLevel : public UsersForm, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StartLevel, CanBeLoweredButNotRaisedAndAnEmptyBoxStartsAgain)
{
    const LevelCase c = GetParam();
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), c.code);
    // Five is the level that each typed value is measured against: 3 is lower and is stored, 9 is
    // higher and leaves 5, and an empty box stores 1.
    setUserColumn(101, QStringLiteral("REZStartLevel"), 5);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->NextLevel->text(), QStringLiteral("5"));
    users->NextLevel->setText(QString::fromLatin1(c.box));
    // Text set by the program does not count as typing, so the record is marked as changed by
    // hand. Otherwise Done would leave without saving.
    users->MarkRecordChanged();
    answers = {true};
    users->BtnRestart_Click(3);

    EXPECT_EQ(row(101).value(QStringLiteral("REZStartLevel")).toInt(), c.stored);
    EXPECT_EQ(row(101).value(QStringLiteral("ConvStartLevel")).toInt(), 7);   // progress stays
    EXPECT_TRUE(data::checkUserPassword(101, QStringLiteral("Old1")));       // no new password typed
    // The empty box is no number and gives error 13, yet the save goes on and stores level 1.
    EXPECT_EQ(shown.contains(QStringLiteral("Error # 13 Type mismatch")), c.reported);
    if (*c.told)
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.told))) << shown.join(u'|').toStdString();
    else
        EXPECT_FALSE(shown.join(u'|').contains(QStringLiteral("raised"))) << shown.join(u'|').toStdString();
    if (!QString::fromLatin1(c.boxAfter).isEmpty()) {
        // The form has been told to close, but its deletion is still waiting as a posted event, so
        // the box can be read here. Sending the deferred deletes first would leave a dangling
        // pointer.
        EXPECT_EQ(users->NextLevel->text(), QString::fromLatin1(c.boxAfter));
    }
}

// The raise to 9 appears twice because the notice follows the language of the shown learner:
// English for code 1, Spanish for code 3.
INSTANTIATE_TEST_SUITE_P(Levels, StartLevel,
                         ::testing::Values(LevelCase{"3", 3, "3", false}, LevelCase{"5", 5, "5", false},
                                           LevelCase{"9", 5, "5", false,
                                                     "A start level can be lowered here, not raised: Level No "
                                                     "stays at 5."},
                                           LevelCase{"9", 5, "5", false,
                                                     "Aquí el nivel de inicio se puede bajar, no subir: se queda "
                                                     "en 5.",
                                                     3},
                                           LevelCase{"", 1, "", true}));

// A rename: back at the logon screen the list offers the stored names only, the same user stays
// selected, and the hand-over row, which the other programs and the next start read, follows it.
TEST_F(UsersForm, ARenameReachesTheLogonListAndTheHandOver)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->UserID->text(), QStringLiteral("101"));
    // Logging on in open() has just written the administrator's name. It is replaced here so that
    // the hand-over row names the user about to be renamed.
    setPrefs(QStringLiteral("Learner Two"), 101);   // Learner Two logged on last
    users->UserName->setFocus();
    users->UserName->selectAll();
    QTest::keyClicks(users->UserName, QStringLiteral("Learner Renamed"));
    users->Password->setFocus();
    answers = {true};
    users->BtnRestart_Click(3);
    ASSERT_EQ(row(101).value(QStringLiteral("FullName")).toString(), QStringLiteral("Learner Renamed"));

    ASSERT_TRUE(logon->isVisible());
    // The old name must be gone and the new one present once, so the logon list has to be filled
    // again after the save.
    EXPECT_EQ(items(logon->UserName), (QStringList{QStringLiteral("Admin One"), QStringLiteral("Learner Renamed")}));
    EXPECT_EQ(logon->UserName->currentText(), QStringLiteral("Admin One"));
    // The selection is checked by user number as well as by name, since refilling a list can leave
    // another entry selected.
    EXPECT_EQ(logon->UserName->currentData().toInt(), 100);
    EXPECT_EQ(handedOver("LastUserName").toString(), QStringLiteral("Learner Renamed"));
    // The handed-over name must still lead to the same user. With the old name left in the row,
    // this lookup would find nobody.
    EXPECT_EQ(UserFieldGet(QStringLiteral("UserID"), handedOver("LastUserName").toString()).toInt(), 101);
}

TEST_F(UsersForm, TypingMarksTheRecordChangedAndCancelWritesNothing)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    // User 102 is the newest and so the one shown, which is why the question further down is in
    // Spanish.
    addUser(102, QStringLiteral("Learner Three"), false, 3);
    data::setUserPassword(102, QStringLiteral("Old3"));
    const QVariantMap before = row(102);
    Users *users = open();
    ASSERT_NE(users, nullptr);

    // Reached with the keyboard only, then typed into.
    users->UserName->setFocus();
    // Return in the name box moves on to the password box. Its being the focus widget is required,
    // as the keys below are meant for it.
    QTest::keyClick(users->UserName, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), users->Password);
    QTest::keyClicks(users->Password, QStringLiteral("Typed5"));

    // A touched record is not replaced by a pick in the list.
    pick(users->cUserName, QStringLiteral("Learner Two"));
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Three"));
    EXPECT_EQ(users->UserID->text(), QStringLiteral("102"));

    answers = {false};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    // All columns are compared, so not even an untouched value may have been changed by the
    // cancelled save.
    EXPECT_EQ(row(102), before);
    EXPECT_TRUE(logon->isVisible());
}

struct RefusedName {
    const char *typed;
    const char *message;
};

void PrintTo(const RefusedName &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class SaveRefusesName : public UsersForm, public ::testing::WithParamInterface<RefusedName> {};

// The name is checked again when saving, so a pasted name that skipped the check on leaving the
// box is still caught. Two messages are expected, the question and then the refusal, with the row
// unchanged and the form open.
TEST_P(SaveRefusesName, WithItsMessageAndKeepsTheForm)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    const QVariantMap before = row(101);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    users->UserName->setFocus();
    users->UserName->setText(QString::fromUtf8(GetParam().typed));   // as pasted
    users->MarkRecordChanged();
    QTest::keyClick(users->UserName, Qt::Key_Return);   // to the password box: no name check on the way
    answers = {true};
    users->BtnRestart_Click(3);

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(row(101), before);
    EXPECT_TRUE(users->isVisible());
}

// The third name differs from "Admin One" in case and spacing only, and is compared as "ADMIN
// ONE". The last has two words but holds U+202E, an invisible character that reverses the
// direction of the text after it. "Error", the word the form itself puts in the box, is a single
// word and refused like "Madonna".
INSTANTIATE_TEST_SUITE_P(
    Names, SaveRefusesName,
    ::testing::Values(RefusedName{"Madonna", "Can't continue without first and last Names."},
                      RefusedName{"Error", "Can't continue without first and last Names."},
                      RefusedName{"  admin   ONE ", "The name \"ADMIN ONE\" already exists.      \r\n\r\n"
                                                     "Please modify it or press ESC key to cancel."},
                      RefusedName{"Ana \u202Eadmin", "The name contains characters that are not allowed."}));

TEST_F(UsersForm, TheOnlyAdministratorCannotBeDemotedBySaving)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    pick(users->cUserName, QStringLiteral("Admin One"));
    ASSERT_FALSE(users->Administrator->isEnabled());
    // Whatever way the list came to read "No", the save keeps the right.
    users->Administrator->setCurrentIndex(users->Administrator->findText(QStringLiteral("No")));
    users->MarkRecordChanged();
    answers = {true};
    users->BtnRestart_Click(3);
    // The first message is the question and the second the refusal.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1), QStringLiteral("Access Denied:  Admin One cannot stop being an administrator because "
                                          "The Quorvin Method requires that there be at least one administrator."));
    EXPECT_EQ(row(100).value(QStringLiteral("IsAdmin")).toInt(), 1);
    EXPECT_TRUE(users->isVisible());

    // With a second administrator the first may become a learner.
    addUser(102, QStringLiteral("Admin Three"), true, 1);
    shown.clear();
    answers = {true};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Do you wish to save your changes?")});
    EXPECT_EQ(row(100).value(QStringLiteral("IsAdmin")).toInt(), 0);
}

// One case: the shown learner's code, the entry picked for the right, and the value expected in
// IsAdmin.
struct RightCase {
    long learnerCode;
    const char *choice;
    int stored;
};

void PrintTo(const RightCase &c, std::ostream *os)
{
    *os << "code " << c.learnerCode << " \"" << c.choice << '"';
}

class AdministratorRight : public UsersForm, public ::testing::WithParamInterface<RightCase> {};

TEST_P(AdministratorRight, IsGrantedByTheYesEntryOnly)
{
    const RightCase c = GetParam();
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), c.learnerCode);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    const QString choice = QString::fromUtf8(c.choice);
    if (users->Administrator->findText(choice) < 0)
        users->Administrator->addItem(choice, 1);   // a text the list never offers
    pick(users->Administrator, choice);
    answers = {true};
    users->BtnRestart_Click(3);
    EXPECT_EQ(row(101).value(QStringLiteral("IsAdmin")).toInt(), c.stored);
}

// "Sí" has to be recognised as well as "Yes", since the entries follow the learner's language.
// "Maybe" is in neither list and stores 0.
INSTANTIATE_TEST_SUITE_P(Choices, AdministratorRight,
                         ::testing::Values(RightCase{1, "Yes", 1}, RightCase{3, "Sí", 1}, RightCase{3, "No", 0},
                                           RightCase{1, "Maybe", 0}));

// A record without a name, with the placeholder name or without any password is not saved, and
// the form says so and stays; leaving it then without saving writes nothing.
struct IncompleteCase {
    const char *name;
    const char *password;
};

void PrintTo(const IncompleteCase &c, std::ostream *os)
{
    *os << '"' << c.name << "\" / \"" << c.password << '"';
}

class IncompleteRecord : public UsersForm, public ::testing::WithParamInterface<IncompleteCase> {};

// The first attempt answers yes to saving and is refused with the form kept open. The second
// answers no, which leaves at once, so an incomplete record cannot trap the administrator in the
// form.
TEST_P(IncompleteRecord, IsNotSavedAndTheFormSaysSo)
{
    const IncompleteCase c = GetParam();
    Users *users = open();
    ASSERT_NE(users, nullptr);
    answers = {true};
    // Index 2 starts a new record after its own question, which takes the single yes queued above.
    users->BtnRestart_Click(2);
    users->UserName->setText(QString::fromUtf8(c.name));
    users->Password->setText(QString::fromUtf8(c.password));
    shown.clear();
    answers = {true};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Do you wish to save your changes?"),
                                  QStringLiteral("This record is incomplete: every user needs a first and a last "
                                                 "name and a password. Nothing was saved.")}));
    // The one user counted is the administrator from SetUp.
    EXPECT_EQ(CountUsers(), 1);
    EXPECT_TRUE(users->isVisible());

    shown.clear();
    answers = {false};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Do you wish to save your changes?")});
    EXPECT_EQ(CountUsers(), 1);
    EXPECT_TRUE(logon->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Users")));
}

// "Nuevo Usuario" has two words and would pass a check for first and last name, so the placeholder
// has to be refused on its own.
INSTANTIATE_TEST_SUITE_P(Records, IncompleteRecord,
                         ::testing::Values(IncompleteCase{"", "Clave22"}, IncompleteCase{"Nuevo Usuario", "Clave22"},
                                           IncompleteCase{"Ana Lopez", ""}));

// --- The name check -----------------------------------------------------------------------------

struct NameCheck {
    const char *typed;
    const char *boxAfter;
    const char *message;   // empty: none
    bool keepsFocus;
};

void PrintTo(const NameCheck &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class NameCheckOnLeaving : public UsersForm, public ::testing::WithParamInterface<NameCheck> {};

TEST_P(NameCheckOnLeaving, TidiesOrRefusesTheNameWhenTheFocusMovesToAList)
{
    const NameCheck c = GetParam();
    // Number 99 lies below 101, so "Learner Two" remains the newest user and the one shown, while
    // this name is there to collide with.
    addUser(99, QStringLiteral("José Núñez"), false, 3);
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    users->UserName->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), users->UserName);
    // The shown name is selected so that the first typed letter replaces it instead of adding to
    // it.
    users->UserName->selectAll();
    typeText(users->UserName, QString::fromUtf8(c.typed));
    // Leaving for a list runs the name check, unlike moving on to the password box.
    users->cLanguage->setFocus();
    // The events are run before checking, so that a focus change still waiting in the queue has
    // taken effect.
    QApplication::processEvents();

    EXPECT_EQ(users->UserName->text(), QString::fromUtf8(c.boxAfter));
    EXPECT_EQ(shown, QString::fromUtf8(c.message).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(QApplication::focusWidget() == users->UserName, c.keepsFocus);
    // The spoken refusal goes with the box reading "Error". A name already taken is refused by the
    // message alone.
    EXPECT_EQ(soundTrace().contains(QStringLiteral("$CANTCONTINUE")), QString::fromUtf8(c.boxAfter) == "Error");
}

// Outer and repeated spaces go, and the first three words get a capital: in "ana maria lopez
// garcia" the fourth stays as typed. A single word turns into "Error". An e followed by U+0301
// looks like é but is two characters; such a name must match the stored one, while the box keeps
// the characters as they were typed.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCheckOnLeaving,
    ::testing::Values(NameCheck{"  john   smith  ", "John Smith", "", false},
                      NameCheck{"ana maria lopez garcia", "Ana Maria Lopez garcia", "", false},
                      NameCheck{"john", "Error", "Can't continue without first and last Names.", true},
                      NameCheck{"admin one", "Admin One",
                                "The name \"ADMIN ONE\" already exists.      \r\n\r\n"
                                "Please modify it or press ESC key to cancel.",
                                true},
                      // Accents and apostrophes are part of a name; another user's name is the
                      // same name whatever the letter case or the way its accents were typed.
                      NameCheck{"  élodie   o'neill  ", "Élodie O'neill", "", false},
                      NameCheck{"josé núñez", "José Núñez",
                                "The name \"JOSÉ NÚÑEZ\" already exists.      \r\n\r\n"
                                "Please modify it or press ESC key to cancel.",
                                true},
                      NameCheck{"jose\u0301 nu\u0301n\u0303ez", "Jose\u0301 Nu\u0301n\u0303ez",
                                "The name \"JOSE\u0301 NU\u0301N\u0303EZ\" already exists.      \r\n\r\n"
                                "Please modify it or press ESC key to cancel.",
                                true}));

// The window manager's close leaves as the done button and Esc do: the question for a changed record,
// then the logon screen.
TEST_F(UsersForm, TheWindowManagersCloseLeavesAsTheDoneButtonDoes)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    const QVariantMap before = row(101);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    users->Password->setFocus();
    QTest::keyClicks(users->Password, QStringLiteral("NewPass9"));
    answers = {false};
    // This takes the path of a close from outside, not a click on a button. It must still ask
    // about the changes and take the no as leave without saving.
    test::closeFromWindowManager(users);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Do you wish to save your changes?")});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Users")));
    EXPECT_TRUE(logon->isVisible());
    EXPECT_EQ(row(101), before);
    // Closing this window returns to the logon screen and must not end the whole program.
    EXPECT_FALSE(forms::programEnded());
}

// --- Adding ---------------------------------------------------------------------------------------

TEST_F(UsersForm, AddingAUserWritesAFreshLearnerHandsTheIdOverAndEndsTheProgram)
{
    // The learner has code 3, so the messages are in Spanish. The progress is there to show that
    // the new user does not inherit it.
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 3);
    Users *users = open();
    ASSERT_NE(users, nullptr);

    answers = {true};
    users->BtnRestart_Click(2);
    EXPECT_EQ(shown.value(0), QStringLiteral("Si continúas,  se agregará otro usuario.\r\n\r\nAVISO: Se tendrá que "
                                             "abrir el programa de nuevo.\r\n\r\n¿Quieres continuar?"));
    EXPECT_TRUE(users->UserName->text().isEmpty());
    EXPECT_TRUE(users->Password->text().isEmpty());
    EXPECT_EQ(users->Administrator->currentText(), QStringLiteral("No"));
    // The right can be chosen for a new user even though it starts as "No".
    EXPECT_TRUE(users->Administrator->isEnabled());
    // The list is locked while adding, so no stored user can be picked over the unfinished record.
    EXPECT_FALSE(users->cUserName->isEnabled());
    EXPECT_EQ(users->Lab[9]->text(), QStringLiteral("Último Usuario"));
    // Zero marks a record without a number. The real one, 102, is given when it is saved.
    EXPECT_EQ(users->UserID->text(), QStringLiteral("0"));
    EXPECT_EQ(users->cLanguage->currentText(), QStringLiteral("Español"));   // the shown user's, until changed
    EXPECT_FALSE(users->BtnRestart[1]->isEnabled());
    shown.clear();
    // The handler is called directly, as the button is disabled. It must do nothing, not even ask.
    users->BtnRestart_Click(1);   // nothing to delete while adding
    EXPECT_TRUE(shown.isEmpty());

    QTest::keyClicks(users->UserName, QStringLiteral("ana lopez"));
    // The name was typed in small letters, and the question below already shows it as "Ana Lopez",
    // so it is tidied before the administrator confirms it.
    users->Password->setFocus();
    QTest::keyClicks(users->Password, QStringLiteral("Clave22"));
    // Two questions follow: whether to save, and whether to add the user and close the program.
    answers = {true, true};
    users->BtnRestart_Click(3);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("¿Desea guardar los cambios?"),
                                  QStringLiteral("Si continúas, Ana Lopez será añadido a la lista y el programa se "
                                                 "cerrará.\r\n\r\n¿Quieres continuar?")}));

    // The new number is one above the highest in use, here 101.
    const QVariantMap added = row(102);
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(added.value(QStringLiteral("FullName")).toString(), QStringLiteral("Ana Lopez"));
    EXPECT_EQ(added.value(QStringLiteral("IsAdmin")).toInt(), 0);
    EXPECT_EQ(added.value(QStringLiteral("LearningLanguage")).toInt(), 3);
    // The 5 equals the limit of the learner shown before, as the language does. The progress
    // columns below do not follow that learner.
    EXPECT_EQ(added.value(QStringLiteral("MaxTenseAllowed")).toInt(), 5);
    // These are the starting values: levels and next items begin at 1, finished levels and scores
    // at 0. The learner shown before has 12, 11 and 55 in the first three, so a copied record
    // would fail.
    const std::pair<const char *, int> fresh[] = {{"REZStartLevel", 1},   {"REZLastLevelFinished", 0},
                                                  {"REZScore", 0},        {"MaxTenseDone", 0},
                                                  {"NextTense", 1},       {"NextSetNumber", 1},
                                                  {"GrammarFinished", 0}, {"ConvStartLevel", 1},
                                                  {"ConvLastLevelFinished", 0}, {"WordDropLevelFinished", 0}};
    for (const auto &[column, value] : fresh)
        EXPECT_EQ(added.value(QString::fromLatin1(column)).toInt(), value) << column;
    EXPECT_TRUE(data::checkUserPassword(102, QStringLiteral("clave22")));
    // Adding hands the new user over, so the preferences no longer name the administrator.
    EXPECT_EQ(handedOver("UserID").toInt(), 102);
    EXPECT_EQ(handedOver("UserName").toString(), QStringLiteral("Ana Lopez"));

    EXPECT_FALSE(users->isVisible());
    EXPECT_TRUE(logon->isVisible());
    // The program ends in two steps. Saving hides the form and starts a timer of two seconds with
    // this tag; the end comes when the timer fires.
    EXPECT_EQ(users->Timer1->tag(), QStringLiteral("NewUserAdded"));
    EXPECT_EQ(users->Timer1->interval(), 2000);
    EXPECT_TRUE(users->Timer1->isRunning());
    EXPECT_FALSE(forms::programEnded());
    // The tick is called by hand to spare the wait. The check before it shows that saving alone
    // has not ended the program.
    users->Timer1_Timer();
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(UsersForm, DecliningTheNewUserWritesNothing)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    answers = {true};
    users->BtnRestart_Click(2);
    QTest::keyClicks(users->UserName, QStringLiteral("ana lopez"));
    users->Password->setText(QStringLiteral("Clave22"));
    // Yes to saving, then no to adding the user and closing the program. The second answer
    // decides.
    answers = {true, false};
    users->BtnRestart_Click(3);
    // Three messages are counted from the start: the one before adding, the one about saving and
    // the one that is declined.
    EXPECT_EQ(shown.size(), 3);
    EXPECT_TRUE(row(102).isEmpty());
    EXPECT_EQ(CountUsers(), 2);
    // The hand-over row must still name the administrator, as no user was added.
    EXPECT_EQ(handedOver("UserID").toInt(), 100);
    EXPECT_NE(users->Timer1->tag(), QStringLiteral("NewUserAdded"));
    EXPECT_FALSE(forms::programEnded());
}

TEST_F(UsersForm, TheNewUserLogsOnWithTheirPasswordInAnyCase)
{
    Users *users = open();
    ASSERT_NE(users, nullptr);
    answers = {true};
    users->BtnRestart_Click(2);
    // Typed character by character because of the í. The name is also checked for the capital
    // after the accent and for its apostrophe.
    typeText(users->UserName, QStringLiteral("maría o'neill"));
    users->Password->setText(QStringLiteral("Clave22"));
    answers = {true, true};
    users->BtnRestart_Click(3);
    // Only the administrator existed before, so the new user gets 101.
    ASSERT_EQ(row(101).value(QStringLiteral("FullName")).toString(), QStringLiteral("María O'neill"));
    // UserName holds the first name with the space after it, so code that compares this column
    // must allow for the space.
    EXPECT_EQ(row(101).value(QStringLiteral("UserName")).toString(), QStringLiteral("María "));

    // Adding has ended the program as far as the forms know. The forms are closed and that mark is
    // cleared, so the logon below runs like a new start.
    test::closeAllForms();
    forms::resetProgramEnded();
    clearSoundTrace();
    // The password is given with outer spaces and with its letter case reversed, and must still be
    // accepted.
    Logon *again = logOn(101, QStringLiteral("María O'neill"), QStringLiteral("  cLAVE22 "));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->UserName->currentText(), QStringLiteral("María O'neill"));
    EXPECT_TRUE(soundTrace().contains(QStringLiteral("$THANKYOU")));
    // isVisibleTo asks whether the control would be visible if the screen were shown, so the
    // result does not depend on the window itself.
    EXPECT_TRUE(again->Apps->isVisibleTo(again));
    EXPECT_FALSE(again->BtnRestart[2]->isVisibleTo(again));   // a learner, no users button
}

// --- Deleting -------------------------------------------------------------------------------------

TEST_F(UsersForm, DeletingALearnerShowsTheNewestUserAndTheOnlyAdministratorStays)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    addUser(102, QStringLiteral("Learner Three"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    // The user deleted is not the newest, so the record shown afterwards cannot simply be the one
    // that was there at opening.
    pick(users->cUserName, QStringLiteral("Learner Two"));

    answers = {true};
    users->BtnRestart_Click(1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("If you continue, Learner Two's record will be deleted.\r\n\r\n"
                                                "Do you want to continue?")});
    EXPECT_TRUE(row(101).isEmpty());
    // After the delete the form moves to the remaining user with the highest number, here 102.
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Three"));
    EXPECT_EQ(users->cUserName->findText(QStringLiteral("Learner Two")), -1);
    // The administrator and "Learner Three" are left. The list has to follow the delete, or a pick
    // could ask for a row that is gone.
    EXPECT_EQ(users->cUserName->count(), 2);

    shown.clear();
    pick(users->cUserName, QStringLiteral("Admin One"));
    // The handler is called although the button is disabled for this user. The refusal comes from
    // the handler itself, with no question asked first.
    users->BtnRestart_Click(1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Access Denied:  Admin One cannot be deleted at this time because "
                                                "The Quorvin Method requires that there be at least one "
                                                "administrator.")});
    EXPECT_FALSE(row(100).isEmpty());

    // Showing the next user after a delete is no change to that user: Done asks nothing.
    shown.clear();
    users->BtnRestart_Click(3);
    EXPECT_TRUE(shown.isEmpty());
}

// When the right cannot be read (the file busy, a column gone), the delete is refused with the
// reason, and the user stays.
TEST_F(UsersForm, ADeleteWhoseAdministratorCheckFailsIsRefused)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    pick(users->cUserName, QStringLiteral("Learner Two"));
    // The table loses its IsAdmin column: the rows stay, and can still be read and deleted.
    data::GetConn()->execute(QStringLiteral("CREATE TABLE Reduced AS SELECT UserID, FullName FROM Users; "
                                            "DROP TABLE Users; ALTER TABLE Reduced RENAME TO Users;"));
    answers = {true};
    users->BtnRestart_Click(1);
    // One message means that the refusal came before any question. The queued yes is not used, so
    // even a willing administrator cannot get past a failed check.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Learner Two cannot be deleted now: the course could not "
                                                        "check that another administrator remains.")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("IsAdmin"))) << "the reason is told";
    EXPECT_FALSE(row(101).isEmpty());
    EXPECT_FALSE(row(100).isEmpty());
}

TEST_F(UsersForm, CancellingADeleteKeepsTheUser)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    // No is the single answer, so the delete must stop at its question and leave both the row and
    // the shown record alone.
    answers = {false};
    users->BtnRestart_Click(1);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(row(101).isEmpty());
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Two"));
}

// --- Spoken help and keys ---------------------------------------------------------------------------

TEST_F(UsersForm, FieldLabelsSpeakTheirHelpInTheShownUsersLanguage)
{
    // With code 3 the sound expected is the one ending in _S, although the administrator's own
    // code is 1.
    addUser(101, QStringLiteral("Learner Two"), false, 3);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    users->Password->setText(QStringLiteral("abc"));
    // Clicking a field's label plays its help, turns the label white, and moves the focus to its
    // box with the text selected, here all three letters.
    users->Lab_Click(1);
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("$SETPASSWORD_S")});
    EXPECT_EQ(users->Lab[1]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(QApplication::focusWidget(), users->Password);
    EXPECT_EQ(users->Password->selectionLength(), 3);

    clearSoundTrace();
    // This label has no spoken help. It is still highlighted, so the colour does not depend on a
    // sound being there.
    users->Lab_Click(9);
    EXPECT_TRUE(soundTrace().isEmpty());
    EXPECT_EQ(users->Lab[9]->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(UsersForm, FunctionKeysAppendAccentedVowelsToTheNameOnly)
{
    addUser(101, QStringLiteral("Learner Two"), false, 1);
    Users *users = open();
    ASSERT_NE(users, nullptr);
    users->UserName->setFocus();
    // The cursor is put in the middle of the name on purpose. The vowel must still be added at the
    // end, and the cursor must follow it there.
    users->UserName->setCursorPosition(3);
    QTest::keyClick(users->UserName, Qt::Key_F2);
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Twoé"));
    EXPECT_EQ(users->UserName->cursorPosition(), users->UserName->text().size());

    users->Password->setFocus();
    // The same key in the password box adds nothing, since a letter slipped in there would be
    // hidden from the person typing.
    QTest::keyClick(users->Password, Qt::Key_F2);
    EXPECT_TRUE(users->Password->text().isEmpty());

    // Esc in the name box takes back what was typed since it got the focus.
    users->UserName->setFocus();
    QTest::keyClicks(users->UserName, QStringLiteral("xyz"));
    QTest::keyClick(users->UserName, Qt::Key_Escape);
    EXPECT_EQ(users->UserName->text(), QStringLiteral("Learner Twoé"));
}

// --- The profile ------------------------------------------------------------------------------------

TEST_F(UsersForm, AProfileIsLoadedByFullNameAndItsPasswordNeverShown)
{
    addLearnerWithProgress(101, QStringLiteral("Learner Two"), 1);
    // A Null score reads as 0 and a start level of 0 reads as 1, the first level. Both
    // replacements are checked below.
    setUserColumn(101, QStringLiteral("REZScore"), QVariant());
    setUserColumn(101, QStringLiteral("REZStartLevel"), 0);
    User user;
    // The name is found without regard to letter case, and the profile then gives it as it is
    // stored.
    user.UserInfoClassPopulate(QStringLiteral("learner two"));
    EXPECT_EQ(user.CurrUser(), QStringLiteral("Learner Two"));
    EXPECT_EQ(user.UserID(), 101);
    EXPECT_EQ(user.Score(), 0);
    EXPECT_EQ(user.StartLevel(), 1);
    EXPECT_EQ(user.UserLastLevelCJDone(), 11);
    EXPECT_EQ(user.WordDropStartLevel(), 4);
    EXPECT_FALSE(user.CJDone());

    user.UserInfoClassPopulate(QStringLiteral("Nobody Here"));
    // After a failed lookup, LastUser holds the name asked for while CurrUser keeps the profile
    // loaded before. A caller has to compare them to know whether the data belongs to the name it
    // gave.
    EXPECT_EQ(user.LastUser(), QStringLiteral("Nobody Here"));
    EXPECT_EQ(user.CurrUser(), QStringLiteral("Learner Two"));

    // Unlike the score, this column has no replacement for Null, so loading the profile raises a
    // runtime error.
    setUserColumn(101, QStringLiteral("WordDropLevelFinished"), QVariant());
    try {
        user.UserInfoClassPopulate(QStringLiteral("Learner Two"));
        ADD_FAILURE() << "a Null it cannot read is raised";
    } catch (const platform::RuntimeError &e) {
        EXPECT_EQ(e.number(), platform::err::InvalidUseOfNull);
    }

    // Plain labels with the right object names are enough for the profile to fill in, as in a form
    // with these controls.
    QWidget preferences;
    auto *password = new QLabel(&preferences);
    password->setObjectName(QStringLiteral("Password"));
    auto *admin = new QLabel(&preferences);
    admin->setObjectName(QStringLiteral("Administrator"));
    // The column gets a number again, so that the Null from the step before cannot raise its error
    // here.
    setUserColumn(101, QStringLiteral("WordDropLevelFinished"), 3);
    user.UserInfoPreferencesGet(&preferences, QStringLiteral("Learner Two"));
    // The stars are a fixed text of eight. The password "Old1" has four characters, so the display
    // does not give away its length.
    EXPECT_EQ(password->text(), QStringLiteral("********"));
    EXPECT_EQ(admin->text(), QStringLiteral("No"));
}

} // namespace
