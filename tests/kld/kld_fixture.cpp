/*
 * Gives each test a fresh program environment and the means to seed and observe it. SetUp resets
 * the shared state and points sound output and its trace into the course folder; TearDown closes
 * the forms before the base fixture is taken down. The data helpers write the rows the program
 * reads, while the trace and message box helpers report what it did. answerBoxes has to be called
 * before the step that opens a box.
 */
#include "kld_fixture.h"

#include "child_client.h"
#include "mbox.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/streamed_picture.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kld::test {

QImage shownPicture(QLabel *label)
{
    if (!platform::hasStreamedPicture(label))
        return label->pixmap().toImage();
    const QRect contents = label->contentsRect();
    QImage canvas(contents.size(), QImage::Format_RGB32);
    // Magenta marks whatever the streamed picture leaves unpainted, so a gap shows up in a
    // comparison.
    canvas.fill(Qt::magenta);
    label->render(&canvas, QPoint(), QRegion(contents));
    return canvas;
}

bool KldTest::showsPicture(QLabel *label, const QString &name)
{
    QImage expected;
    expected.loadFromData(platform::loadResource(name));
    // QImage equality also compares the format, hence the conversion. The null check keeps a
    // missing resource from matching an empty label.
    return !expected.isNull() && shownPicture(label).convertToFormat(expected.format()) == expected;
}

void closeAllForms()
{
    // Windows owned by another widget (a combo box's open list) go with their owner: deleting
    // them first would leave the owner a dangling list to hide.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget())
            widget->deleteLater();
    }
    // deleteLater() only posts an event; sending it here destroys the forms before the function
    // returns.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void KldTest::SetUp()
{
    DataFileTest::SetUp();
    isolateCaptions();
    state() = SharedState();
    platform::setCourseTitleSpanish(false);
    forms::resetProgramEnded();
    // A failure returns from this function only: a derived SetUp runs on, but GoogleTest then
    // skips the test body.
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLD_BUNDLE_PATH)));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.path() + QStringLiteral("/sdlaudio.raw")));
    qputenv(platform::kSoundTraceVariable, QFile::encodeName(course.path() + QStringLiteral("/trace.txt")));
    // Comes after the variables are set, so that sound opened by an earlier test is closed and the
    // next opening picks them up.
    platform::shutdownSound();
}

void KldTest::TearDown()
{
    // Forms go first, while the shared state and data that their closing code may use are still
    // there.
    closeAllForms();
    state() = SharedState();
    qunsetenv(platform::kSoundTraceVariable);
    DataFileTest::TearDown();
}

void KldTest::addUser(long id, const QString &fullName, bool admin, long learnerCode)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = qlonglong(id);
    rs["FullName"] = fullName;
    rs["UserName"] = fullName;
    rs["IsAdmin"] = admin ? 1 : 0;
    rs["LearningLanguage"] = qlonglong(learnerCode);
    rs.Update();
}

void KldTest::setUserColumn(long id, const QString &column, const QVariant &value)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(id)});
    rs[column] = value;
    rs.Update();
}

void KldTest::setPrefs(const QVariant &lastUserName, const QVariant &userId)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    // Adds a row only to an empty table; otherwise the current row is overwritten.
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs["LastUserName"] = lastUserName;
    rs["UserID"] = userId;
    rs.Update();
}

QStringList KldTest::soundTrace() const
{
    QFile file(course.path() + QStringLiteral("/trace.txt"));
    // No trace file, as after clearSoundTrace, reads as no sounds.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void KldTest::answerBoxes(QList<int> clicks)
{
    // Polling from the event loop can answer a box while the code that opened it still waits. The
    // timer lives until the clicks are used up and its callback holds the fixture, so pass no more
    // clicks than boxes that will open.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, clicks]() mutable {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<MBox *>(widget);
            if (!box || !box->isVisible() || clicks.isEmpty())
                continue;
            // Text and window flag are read before the click, which may close the box.
            boxTexts << box->Msg->text();
            boxesAbove << (box->windowHandle() && box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
            box->Lab_Click(clicks.takeFirst());
        }
        // The timer is inside its own timeout here, so its deletion is deferred.
        if (clicks.isEmpty())
            poll->deleteLater();
    });
    poll->start(20);
}

QStringList KldTest::openBoxTexts()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<MBox *>(widget); box && box->isVisible())
            texts << box->Msg->text();
    }
    return texts;
}

void KldTest::clearSoundTrace()
{
    QFile::remove(course.path() + QStringLiteral("/trace.txt"));
}

} // namespace kld::test
