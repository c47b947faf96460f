// The current user and the shared preferences.
#include "kld_fixture.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared_state.h"
#include "user_prefs.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kld;

namespace {

// A stand-in of the drill form with the hidden labels the module writes.
struct DrillFormStandIn {
    DrillFormStandIn()
    {
        form.setObjectName(QStringLiteral("S1"));
        // The labels are found by object name alone, so each name must match what the module looks
        // up, the index in brackets included. The form is their parent and deletes them.
        for (const char *name : {"UserID", "UserName", "MaxLevel", "Level(0)", "Level(1)", "CurrentTense",
                                 "ShowTenses", "MaxTenseDone", "MaxTenseAllowed", "MaxLevelAllowed",
                                 "REZMaxScorePossible", "PreviousScore", "GrammarFinished", "AutoShutDown",
                                 "IsAdmin"})
            (new QLabel(&form))->setObjectName(QString::fromLatin1(name));
    }
    QString operator[](const char *name) const { return forms::controlValue(&form, QString::fromLatin1(name)); }
    QWidget form;
};

class UserPrefs : public test::KldTest {
protected:
    // Sixteen tenses named after their numbers, in place of the shipped ones.
    void addTenses()
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Tenses"), rs);
        // The shipped rows go first, so that the sixteen added below are the whole table and each
        // SortOrder occurs once.
        while (!rs.Eof()) {
            rs.Delete();
            rs.MoveNext();
        }
        for (int n = 1; n <= 16; ++n) {
            rs.AddNew();
            rs["SortOrder"] = n;
            // The two columns get different words with the same number, so a test can tell from
            // one name both which column and which row was read: "Tiempo 5" is the translation of
            // row 5.
            rs["Tense"] = QStringLiteral("Tense %1").arg(n);
            rs["TenseTranslation"] = QStringLiteral("Tiempo %1").arg(n);
            rs.Update();
        }
    }
};

} // namespace

TEST_F(UserPrefs, UserInfoToFormFillsTheStateAndTheDrillForm)
{
    addTenses();
    // The last argument is the learner code. With 2 the tense names are expected from the
    // translation column.
    addUser(7, QStringLiteral("Ana Ruiz"), false, 2);
    setUserColumn(7, "MaxTenseAllowed", 3);
    setUserColumn(7, "REZLastLevelFinished", 15);
    setUserColumn(7, "REZStartLevel", 12);
    setUserColumn(7, "MaxTenseDone", 0);
    state().CurrentUserID = 7;
    DrillFormStandIn s1;

    // An empty string reports success; the unknown user further down gives "0" instead.
    EXPECT_EQ(UserInfoToForm(&s1.form, QStringLiteral("Startup")), QString());
    EXPECT_EQ(state().LearnerCode, 2);
    EXPECT_EQ(state().StudiedLanguageName, QStringLiteral("Spanish"));
    EXPECT_EQ(state().GrammarScore, 75);
    EXPECT_EQ(state().CurrentTenseNo, 3);
    // MaxTenseDone is 0 here, yet the name expected is that of the first tense, not an empty one.
    EXPECT_EQ(state().TensesDoneName, QStringLiteral("Tiempo 1"));   // code 2 reads TenseTranslation
    EXPECT_EQ(s1["MaxLevelAllowed"], QStringLiteral("15"));
    EXPECT_EQ(s1["REZMaxScorePossible"], QStringLiteral("75"));
    EXPECT_EQ(s1["Level(0)"], QStringLiteral("12"));
    EXPECT_EQ(s1["PreviousScore"], QStringLiteral("75"));
    EXPECT_EQ(s1["GrammarFinished"], QStringLiteral("False"));
    EXPECT_EQ(s1["UserID"], QStringLiteral("7"));

    // The state is cleared so that values left by user 7 cannot pass for a result of the second
    // call. User 99 has no row.
    state() = SharedState();
    state().CurrentUserID = 99;
    // The marker shows whether the form was written: it must still read "x" after the lookup
    // fails.
    s1.form.findChild<QLabel *>(QStringLiteral("Level(0)"))->setText(QStringLiteral("x"));
    EXPECT_EQ(UserInfoToForm(&s1.form, QStringLiteral("Startup")), QStringLiteral("0"));
    EXPECT_EQ(s1["Level(0)"], QStringLiteral("x"));
    EXPECT_EQ(state().LearnerCode, 0);
}

TEST_F(UserPrefs, GrammarIsFinishedOnlyWithADateTheMarkAndTheLastLevel)
{
    addUser(7, QStringLiteral("Ana Ruiz"));
    DrillFormStandIn s1;
    // IsGrammarFinished is given just the form, so the user it asks about comes from this label.
    forms::setControlValue(&s1.form, QStringLiteral("UserID"), QStringLiteral("7"));
    const struct {
        QVariant date;
        QVariant finished;
        int last;
        bool done;
    } cases[] = {
        {QStringLiteral("December, 17, 2026"), -1, 80, true},
        {QStringLiteral("Not Completed"), -1, 80, false},
        {QStringLiteral("December, 17, 2026"), 0, 80, false},
        {QStringLiteral("December, 17, 2026"), -1, 75, false},
        {QVariant(), -1, 80, false},
    };
    for (const auto &c : cases) {
        setUserColumn(7, "DateFinished", c.date);
        setUserColumn(7, "GrammarFinished", c.finished);
        setUserColumn(7, "REZLastLevelFinished", c.last);
        EXPECT_EQ(IsGrammarFinished(&s1.form), c.done) << c.date.toString().toStdString() << " " << c.last;
    }
}

TEST_F(UserPrefs, HandOverRowIsCreatedOnceAndChangedByName)
{
    // Columns and values are passed in pairs. The first call creates the row, since the table is
    // expected to hold exactly one afterwards.
    UsysPrefsSet(QStringLiteral("UserName"), QStringLiteral("Ana"), QStringLiteral("UserID"), 7,
                 QStringLiteral("LastUserName"), QStringLiteral("Ana Ruiz"));
    // The pair with an empty name and the one with an unknown column are skipped without spoiling
    // the first pair: UserID still becomes 8, and the columns not named keep their values.
    UsysPrefsSet(QStringLiteral("UserID"), 8, QString(), 1, QStringLiteral("NoSuchColumn"), 2);
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("UserID").toInt(), 8);
    EXPECT_EQ(rs.value("LastUserName").toString(), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(rs.value("UserName").toString(), QStringLiteral("Ana"));
}

TEST_F(UserPrefs, UsysPrefsInfoGetWithANullNameOnlyNamesAdminAdmin)
{
    // The row holds a user number but a Null name. The number must then be ignored: the state
    // keeps 3 and the label stays empty.
    setPrefs(QVariant(), 7);
    state().CurrentUserID = 3;
    DrillFormStandIn s1;
    UsysPrefsInfoGet(&s1.form);
    EXPECT_EQ(state().CurrentUserName, QStringLiteral("Admin Admin"));
    EXPECT_EQ(state().CurrentUserID, 3);
    EXPECT_EQ(s1["UserID"], QString());

    // The apostrophe would end a quoted text early if the name were pasted into a query.
    setPrefs(QStringLiteral("O'Brien Smith"), 7);
    UsysPrefsInfoGet(&s1.form);
    EXPECT_EQ(state().CurrentUserID, 7);
    EXPECT_EQ(s1["UserName"], QStringLiteral("O'Brien Smith"));
    EXPECT_EQ(s1["MaxLevel"], QStringLiteral("15"));
}

TEST_F(UserPrefs, LookupsAndCounts)
{
    addUser(100, QStringLiteral("Admin Uno"), true);
    addUser(7, QStringLiteral("O'Brien Smith"), false, 4);
    EXPECT_EQ(CountUsers(), 2);
    EXPECT_EQ(CountAdmins(), 1);
    // The name is matched without regard to letter case, and its apostrophe must survive the
    // query.
    EXPECT_EQ(UserFieldGet(QStringLiteral("LearningLanguage"), QStringLiteral("o'brien smith")).toInt(), 4);
    // This user exists, so the Null here comes from the column asked for. For "Nobody" below it is
    // the user that is missing, and the caller sees the same result.
    EXPECT_TRUE(UserFieldGet(QStringLiteral("Startup"), QStringLiteral("O'Brien Smith")).isNull());
    EXPECT_TRUE(UserFieldGet(QStringLiteral("NameChange"), QStringLiteral("O'Brien Smith")).isNull());
    EXPECT_TRUE(UserFieldGet(QStringLiteral("UserID"), QStringLiteral("Nobody")).isNull());
    // The stored password is not handed out by this lookup, even for an existing user.
    EXPECT_TRUE(UserFieldGet(QStringLiteral("Password"), QStringLiteral("O'Brien Smith")).isNull());
    GetSetStatusInfo();
    EXPECT_EQ(state().CurrentUserName, QStringLiteral("Admin Uno"));
}

TEST_F(UserPrefs, TenseNamesFollowTheLearnerCode)
{
    addTenses();
    // Code 3 reads Tense and code 4 reads TenseTranslation. Running both in one test also shows
    // that a second fill replaces the names of the first.
    for (const auto &[code, first] : {std::pair{3L, "Tense 1"}, std::pair{4L, "Tiempo 1"}}) {
        state().LearnerCode = code;
        SetTenseArray();
        // The names are indexed from 1, so entry 1 belongs to SortOrder 1 and entry 16 is the last
        // one.
        EXPECT_EQ(state().TenseNames[1], QString::fromLatin1(first));
        EXPECT_EQ(state().TenseNames[16].right(2), QStringLiteral("16"));
    }
    long tense = 0;
    // Zero means no tense: the name is empty and the number stays 0.
    EXPECT_EQ(GetTenseName(tense), QString());
    EXPECT_EQ(tense, 0);
    tense = 5;
    // The names still come from the last pass of the loop, with code 4, hence the translation.
    EXPECT_EQ(GetTenseName(tense), QStringLiteral("Tiempo 5"));

    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Tenses"), rs);
    rs.AddNew();
    // Seventeen is one more than the array takes. The failure is not thrown at the caller but left
    // as error 9 in MessageText.
    rs["SortOrder"] = 17;
    rs.Update();
    SetTenseArray();
    EXPECT_TRUE(state().MessageText.startsWith(QStringLiteral("Set Tense ArrayError # 9")));
}

// Filling the names lets the window events that wait (a repaint, a click) run before it returns.
TEST_F(UserPrefs, FillingTheTenseNamesLetsTheWaitingEventsRun)
{
    addTenses();
    state().LearnerCode = 1;
    bool ran = false;
    // A timer of 0 ms fires only when events are processed, and the test itself runs no event
    // loop. If ran becomes true, SetTenseArray has processed them, so callers must expect other
    // handlers to run during the call.
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    SetTenseArray();
    EXPECT_TRUE(ran);
    EXPECT_EQ(state().TenseNames[1], QStringLiteral("Tense 1"));
}

TEST(UserPrefValues, NzStrAndDates)
{
    // Only Null is replaced by the second argument. An empty text is a value and stays empty, and
    // a number is turned into its text.
    EXPECT_EQ(NzStr(QVariant(), QStringLiteral("Admin Admin")), QStringLiteral("Admin Admin"));
    EXPECT_EQ(NzStr(QStringLiteral(""), QStringLiteral("x")), QString());
    EXPECT_EQ(NzStr(12, QStringLiteral("x")), QStringLiteral("12"));
    EXPECT_TRUE(readsAsDate(QStringLiteral("December, 17, 2026")));
    EXPECT_TRUE(readsAsDate(QStringLiteral("May, 1, 2025")));
    EXPECT_TRUE(readsAsDate(QStringLiteral("diciembre, 17, 2026")));   // written on a Spanish system
    EXPECT_TRUE(readsAsDate(QStringLiteral("Septiembre, 3, 2025")));
    EXPECT_FALSE(readsAsDate(QStringLiteral("Not Completed")));
    EXPECT_FALSE(readsAsDate(QString()));
}
