/*
 * Drives the drill form with synthetic key events and direct calls to its timer handlers, so a
 * test sets the pace itself. open seeds user 7 and the preferences row, start runs the first tick,
 * and the typing helpers answer sentences while present runs the ticks that follow. Results are
 * read back from the Users row, the captured program starts and the visible message boxes.
 */
#include "drill_fixture.h"

#include "drill_rules.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/resources.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kld::test {

void DrillTest::SetUp()
{
    KldTest::SetUp();
    addUser(100, QStringLiteral("Admin Uno"), true, 1);
    // Records each start and runs nothing. The callback holds this fixture, so TearDown must put
    // the previous launcher back before the fixture goes.
    m_previousLauncher = launcher::setLauncher([this](const launcher::Start &start) {
        starts.append(start);
        return platform::StartedProgram();
    });
    logon = new QWidget;
    logon->setObjectName(QStringLiteral("Logon"));
    forms::registerForm(logon);
}

void DrillTest::TearDown()
{
    launcher::setLauncher(m_previousLauncher);
    KldTest::TearDown();
}

S1 *DrillTest::open(const Learner &learner)
{
    addUser(7, QStringLiteral("José Pérez"), false, learner.code);
    setUserColumn(7, QStringLiteral("REZStartLevel"), learner.level);
    setUserColumn(7, QStringLiteral("REZLastLevelFinished"), learner.level);
    // Set numbers run from 1 to 5 and wrap: level 5 gives set 5, level 6 gives 5 % 5 + 1 = 1.
    setUserColumn(7, QStringLiteral("NextSetNumber"), (learner.level - 1) % 5 + 1);
    setUserColumn(7, QStringLiteral("MaxTenseAllowed"), qlonglong(learner.tenseLimit));
    setUserColumn(7, QStringLiteral("AllowCompliments"), learner.compliments ? 1 : 0);
    setPrefs(QStringLiteral("José Pérez"), 7);
    return load();
}

S1 *DrillTest::load()
{
    auto *drill = new S1;
    // The test ticks the timers itself.
    for (platform::FormTimer *timer : {drill->Timer1, drill->Timer2, drill->Timer3})
        timer->setEnabled(false);
    QApplication::setActiveWindow(drill);
    // QApplication::focusWidget() is null unless a window of the program is active, and tests
    // compare it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(drill));
    return drill;
}

void DrillTest::settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void DrillTest::leave(S1 *drill)
{
    if (drill)
        drill->close();
    settle();
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 7"), rs);
    // A test may have deleted the row already; otherwise it must go, or the next open would add a
    // second user 7.
    if (rs.RecordCount() > 0)
        rs.Delete();
    starts.clear();
    clearSoundTrace();
}

void DrillTest::start(S1 *drill)
{
    drill->Timer1_Timer();
    present(drill);
}

void DrillTest::present(S1 *drill)
{
    // A nonzero interval means a stage is armed. The limit of three ticks keeps a stage that
    // rearms itself from looping forever.
    for (int stages = 0; drill->Timer2->interval() > 0 && stages < 3; ++stages)
        drill->Timer2_Timer();
}

void DrillTest::key(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void DrillTest::typeText(QLineEdit *box, const QString &text)
{
    for (const QChar c : text) {
        // Qt's letter key codes are the ASCII capitals, so 'a' is sent as 65; 'é' is carried only
        // by the event's text.
        const int code = c.unicode() < 128 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        key(box, code, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

void DrillTest::type(S1 *drill, const QStringList &words, int firstBox)
{
    for (int k = 0; k < words.size() && firstBox + k <= 7; ++k) {
        QLineEdit *box = drill->Word[firstBox + k];
        // A hidden box still uses up its word, so later words keep their positions.
        if (box->isHidden())
            continue;
        box->setFocus();
        typeText(box, words[k]);
        key(box, Qt::Key_Return, QStringLiteral("\r"));
    }
}

void DrillTest::answerRight(S1 *drill)
{
    type(drill, drill::answerWords(drill->T5->text()));
    present(drill);
}

void DrillTest::finishSet(S1 *drill)
{
    // Counts a whole set through both phases, 10 answers or 8 in tense 10, so call it at the first
    // sentence of phase 1.
    const int sentences = S1::numberOf(drill->CurrentTense) == 10 ? 4 : 5;
    for (int i = 0; i < 2 * sentences; ++i)
        answerRight(drill);
}

QVariant DrillTest::userColumn(const char *column)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 7"), rs);
    return rs.value(QString::fromLatin1(column));
}

QStringList DrillTest::startedRequests() const
{
    QStringList requests;
    // A start without arguments leaves a space after the program name.
    for (const launcher::Start &start : starts)
        requests << start.program + u' ' + start.arguments.join(u' ');
    return requests;
}

QStringList DrillTest::programMessages() const
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<MBox *>(widget);
        if (box && box->isVisible())
            texts << box->Msg->text();
    }
    return texts;
}

} // namespace kld::test
