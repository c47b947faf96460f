/*
 * Lets tests drive the alphabet form one step at a time. SetUp replaces the form's outside effects
 * with recorders that append to the fixture's lists, and a polling timer answers message boxes. A
 * test then stores a learner and the last user name in the data file, loads the form with its
 * timers disabled, and calls tick or runUntil where the event loop would have fired them. The
 * recorders and the polling timer capture the fixture's pointer, so TearDown must remove them
 * before the fixture goes.
 */
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "alphabet_main.h"
#include "alphabet_state.h"
#include "child_client.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "speech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace kld::test {

void unloadAll()
{
    for (QWidget *form : forms::loadedForms())
        forms::unloadForm(form);
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->deleteLater();
    // processEvents does not by itself run deletions deferred at this loop level, so they are sent
    // explicitly; the second call takes those queued while the events between were handled.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AlphabetTest::SetUp()
{
    DataFileTest::SetUp();
    isolateCaptions();
    forms::resetProgramEnded();
    alphabet::state() = alphabet::AlphabetState();
    ASSERT_TRUE(platform::useResourceBundle(kAlphabetBundle));
    alphabet::installMessageHandler();
    alphabet::setSystemBoxRunner([this](QMessageBox &box) {
        systemBoxes.append({box.windowTitle(), box.text(), int(box.icon())});
    });
    alphabet::setPointerObserver([this](int target) { pointerTargets << target; });
    alphabet::speech::setRecorder([this](const QString &request) { requests << request; });
    ASSERT_TRUE(alphabet::OpenDataFile());

    // The main program as the alphabet program starts it: a stand-in that notes its arguments.
    m_startLog = course.path() + QStringLiteral("/started.log");
    qputenv("KLD_TEST_CERTIFICATE_LOG", QFile::encodeName(m_startLog));
    // QFile::copy does not overwrite, so this relies on a course folder that has no KLD.lge yet.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KLD_FAKE_PROGRAM), platform::programPath(QStringLiteral("KLD.lge"))));

    // Message boxes are answered with their first button as they open.
    auto *poll = new QTimer(qApp);
    // TearDown finds the timer by this name, as no member keeps it.
    poll->setObjectName(QStringLiteral("alphabet_test_box_poll"));
    QObject::connect(poll, &QTimer::timeout, poll, [this] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<forms::MessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            boxes.append({box->Msg->text(), platform::formCaption(box), !box->Lab[0]->isVisible(),
                          box->IconImage && !box->IconImage->pixmap().isNull(), box->Lab[1]->text()});
            // With Lab[0] hidden the box has a single button, which is index 2.
            box->Lab_Click(box->Lab[0]->isVisible() ? 0 : 2);
        }
    });
    poll->start(10);
}

void AlphabetTest::TearDown()
{
    // Deleted before the forms are unloaded, so that no poll runs during the event processing
    // there.
    for (QTimer *poll : qApp->findChildren<QTimer *>(QStringLiteral("alphabet_test_box_poll")))
        delete poll;
    unloadAll();
    alphabet::speech::setRecorder({});
    alphabet::speech::forgetLastPlayer();
    alphabet::setPointerObserver({});
    alphabet::setSystemBoxRunner({});
    alphabet::state() = alphabet::AlphabetState();
    forms::resetProgramEnded();
    qunsetenv("KLD_TEST_CERTIFICATE_LOG");
    DataFileTest::TearDown();
}

void AlphabetTest::addLearner(qint64 id, const QString &fullName, const QVariant &learnerCode)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = id;
    rs["FullName"] = fullName;
    rs["UserName"] = fullName;
    rs["LearningLanguage"] = learnerCode;
    rs.Update();
}

void AlphabetTest::setLastUserName(const QVariant &name)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    // An empty table gets its first row; otherwise the current row is changed in place.
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs["LastUserName"] = name;
    rs.Update();
}

alphabet::Alphabet *AlphabetTest::load()
{
    auto *form = new alphabet::Alphabet;
    // Disabled before Form_Load, which may arm them. Their intervals can still be read, and tick
    // goes by those.
    for (platform::FormTimer *timer : {form->Timer1, form->Timer2, form->Timer3})
        timer->setEnabled(false);
    if (!form->Form_Load())
        return nullptr;
    return form;
}

alphabet::Alphabet *AlphabetTest::start(long learnerCode, const QString &fullName)
{
    // Each call takes a new ID, from 7 upwards, so one test can start several learners.
    addLearner(m_nextId++, fullName, qlonglong(learnerCode));
    setLastUserName(fullName);
    return load();
}

bool AlphabetTest::tick(alphabet::Alphabet *form)
{
    // The order decides which step runs when several intervals are set, and one call runs one
    // step. The intervals are read afresh next time, since a step may change them.
    if (form->Timer2->interval() > 0)
        form->Timer2_Timer();
    else if (form->Timer3->interval() > 0)
        form->Timer3_Timer();
    else if (form->Timer1->interval() > 0)
        form->Timer1_Timer();
    else
        return false;
    return true;
}

bool AlphabetTest::runUntil(alphabet::Alphabet *form, const std::function<bool()> &done, int maxSteps)
{
    for (int i = 0; i < maxSteps; ++i) {
        // Tested before each step, so a condition that already holds runs none; the test after the
        // loop covers the last step.
        if (done())
            return true;
        if (!tick(form))
            break;
    }
    return done();
}

bool AlphabetTest::runUntilPresented(alphabet::Alphabet *form, const QString &letter)
{
    return runUntil(form, [&] {
        // Both parts are needed: the letter's text alone does not show that its presentation has
        // got as far as the pending picture step.
        return form->letterText() == letter && form->Timer1->tag() == QLatin1String("ShowPic");
    });
}

QStringList AlphabetTest::mainProgramStarts(int expected) const
{
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    do {
        QFile file(m_startLog);
        if (file.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() >= expected)
            break;
        QThread::msleep(20);
    } while (clock.elapsed() < 20000);
    return lines;
}

void AlphabetTest::removeMainProgram()
{
    QFile::remove(platform::programPath(QStringLiteral("KLD.lge")));
}

} // namespace kld::test
