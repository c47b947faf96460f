/*
 * Prepares a course folder for the word-drop game and drives the game from the tests. Learner rows
 * are written straight into the data file, then startGame runs the game's own Main and stops the
 * form's timer. From there the tests advance the game by calling its timer steps through tick, and
 * read the results from the labels, the shared game state and the trace and launch files. Message
 * boxes hold the game up while open, so a polling timer answers them. Rows and environment must be
 * in place before the start.
 */
#include "word_drop_fixture.h"

#include "utilities.h"
#include "word_drop_state.h"

#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace kld::test {

using worddrop::WordDrop;

// Lets a failed comparison print a start in readable form, for example KLDWDF (Hidden)
// [icecreamcone].
std::ostream &operator<<(std::ostream &out, const Launch &launch)
{
    return out << launch.program.toStdString() << " (" << launch.style.toStdString() << ") ["
               << launch.arguments.join(QStringLiteral(", ")).toStdString() << "]";
}

// processEvents alone does not carry out deferred deletes, so they are sent explicitly. The second
// round catches those posted while the events in between were handled.
void closeAllForms()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WordDropTest::SetUp()
{
    // The base class comes first, because everything below needs its course folder.
    DataFileTest::SetUp();
    worddrop::state() = worddrop::GameState();
    forms::resetProgramEnded();
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDWD_BUNDLE)));
    const QString folder = course.path();
    // The variables are held in m_env and so last until TearDown clears it.
    const auto set = [this](const char *name, const QString &value) {
        m_env.push_back(std::make_unique<ScopedEnv>(name, QFile::encodeName(value)));
    };
    set("SDL_AUDIODRIVER", QStringLiteral("disk"));
    set("SDL_DISKAUDIODELAY", QStringLiteral("0"));
    set("SDL_DISKAUDIOFILE", folder + QStringLiteral("/sdlaudio.raw"));
    set(platform::kSoundTraceVariable, folder + QStringLiteral("/trace.txt"));
    set(platform::kDeveloperComputersVariable, QString());
    set("KLD_TEST_LAUNCH_LOG", folder + QStringLiteral("/launches.txt"));
    set("KLD_TEST_REAL_PROGRAMS", folder + QStringLiteral("/real"));
    // SDL reads its driver variables when audio starts, so sound left open by an earlier test has
    // to be closed before the disk settings can count.
    platform::shutdownSound();

    // The programs the game starts: stand-ins in SRC/, the real players beside them.
    QDir(folder).mkpath(QStringLiteral("real"));
    const QString launcher = QStringLiteral(WORDDROP_LAUNCHER);
    const std::pair<const char *, const char *> programs[] = {
        {"KLDWDF", KLDWDF_PROGRAM}, {"KLDNBRE", KLDNBRE_PROGRAM}, {"KLDNBRS", KLDNBRS_PROGRAM},
        {"KLDP", KLDP_PROGRAM},     {"KLD", nullptr},
    };
    for (const auto &[name, real] : programs) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".lge");
        ASSERT_TRUE(QFile::link(launcher, platform::programPath(file)));
        if (real) {
            ASSERT_TRUE(QFile::link(QString::fromUtf8(real), folder + QStringLiteral("/real/") + file));
        }
    }
}

void WordDropTest::TearDown()
{
    // The forms go first, while the state and the sound they may use still exist; the course
    // folder goes last with the base class.
    closeAllForms();
    worddrop::state() = worddrop::GameState();
    forms::resetProgramEnded();
    m_env.clear();
    // Closed after the variables are dropped, so that the disk output does not carry over into
    // whatever opens sound next.
    platform::shutdownSound();
    DataFileTest::TearDown();
}

// Sets only the ID, the two names and the learner code; a test that depends on another column sets
// it with setUserColumn. The ID has to be new, as later calls look the learner up by it.
void WordDropTest::addLearner(long id, const QString &fullName, long learnerCode)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = qlonglong(id);
    rs["FullName"] = fullName;
    rs["UserName"] = fullName;
    rs["LearningLanguage"] = qlonglong(learnerCode);
    rs.Update();
}

void WordDropTest::setUserColumn(long id, const QString &column, const QVariant &value)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(id)});
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(rs.RecordCount(), 1);
    rs[column] = value;
    rs.Update();
}

QVariant WordDropTest::userColumn(long id, const QString &column) const
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(id)});
    // A learner who is not there gives an invalid QVariant and no test failure, unlike in
    // setUserColumn.
    return rs.RecordCount() ? rs.value(column) : QVariant();
}

void WordDropTest::handOver(const QVariant &userId, const QVariant &fullName)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    // The table holds a single hand-over row, so a second call overwrites the first learner
    // instead of adding another.
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs["LastUserName"] = fullName;
    rs["UserID"] = userId;
    rs.Update();
}

void WordDropTest::keepLevels(int highest)
{
    data::GetConn()->execute(QStringLiteral("DELETE FROM WordDrop WHERE Level > %1").arg(highest));
}

WordDrop *WordDropTest::startGame()
{
    // The cast passes a null result on, so a game that ended at once comes back as nullptr.
    auto *game = qobject_cast<WordDrop *>(worddrop::Main());
    // Stopped before control returns to the event loop, so no step can run on its own between the
    // test's checks.
    if (game)
        game->Timer1->setEnabled(false);
    return game;
}

WordDrop *WordDropTest::playLevel(long code, int level, int second)
{
    // All of the learner's values are stored before startGame, because the game reads the row
    // while it starts.
    addLearner(7, QStringLiteral("Ann Lee"), code);
    handOver(7);
    setUserColumn(7, QStringLiteral("WordDropStartLevel"), level);
    setUserColumn(7, QStringLiteral("WordDropHelpShown"), -1);
    // The second decides the order of the words: the default 30 picks row 10. It is captured by
    // value because the state keeps the clock after this call has returned.
    worddrop::state().Clock = [second] { return QTime(10, 0, second); };
    WordDrop *game = startGame();
    if (game)
        tickThrough(game, QStringLiteral("SpeakFirstWord"));
    return game;
}

worddrop::ZzTimer *WordDropTest::monitor() const
{
    auto *zz = qobject_cast<worddrop::ZzTimer *>(forms::loadedForm(QStringLiteral("zzTimer")));
    // Only the ticking is stopped; the form stays loaded.
    if (zz)
        zz->Tmr->setEnabled(false);
    return zz;
}

QString WordDropTest::tick(WordDrop *game)
{
    EXPECT_GT(game->Timer1->interval(), 0) << "no step armed";
    // Read before the step runs, because the step may arm the next one and change the tag.
    const QString tag = game->Timer1->tag();
    game->Timer1_Timer();
    return tag;
}

void WordDropTest::tickThrough(WordDrop *game, const QString &tag, int limit)
{
    // Ends early when a step leaves nothing armed. That and reaching the limit both count as a
    // failure, since the wanted step never ran.
    for (int i = 0; i < limit && game->Timer1->interval() > 0; ++i) {
        if (tick(game) == tag)
            return;
    }
    ADD_FAILURE() << "the step " << tag.toStdString() << " did not come";
}

int WordDropTest::rightLabel(const WordDrop *game) const
{
    const int position = game->SortOrder->text().toInt();
    // The labels show the studied language, so the awaited word is taken from the matching list at
    // the current position.
    const QString expected = worddrop::state().EnglishStudied ? game->EnglishWords[position] : game->OtherWords[position];
    for (int i = 1; i <= 10; ++i) {
        // Without the check for an empty word, a position that has none would match the first
        // blank label.
        if (!expected.isEmpty() && game->LabSource[i]->text() == expected)
            return i;
    }
    return 0;
}

void WordDropTest::dropRightWord(WordDrop *game)
{
    const int label = rightLabel(game);
    ASSERT_NE(label, 0);
    game->Pic_DragDrop(label);
    // Checked before the tick, so that a drop the game did not accept is not followed by some
    // other step.
    ASSERT_EQ(game->Timer1->tag(), QStringLiteral("WordDropped"));
    tick(game);
}

void WordDropTest::finishLevel(WordDrop *game)
{
    // Starts at the word in play: from word 4 this makes seven drops. The step after the tenth
    // leaves "LevelFinished" armed for the tick below.
    for (int word = game->SortOrder->text().toInt(); word <= 10; ++word)
        dropRightWord(game);
    ASSERT_EQ(game->Timer1->tag(), QStringLiteral("LevelFinished"));
    tick(game);
}

QStringList WordDropTest::soundTrace() const
{
    QFile file(course.path() + QStringLiteral("/trace.txt"));
    // A missing file means that nothing was played, which is also how clearSoundTrace empties the
    // trace.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void WordDropTest::clearSoundTrace()
{
    QFile::remove(course.path() + QStringLiteral("/trace.txt"));
}

std::vector<Launch> WordDropTest::launches() const
{
    std::vector<Launch> list;
    QFile file(course.path() + QStringLiteral("/launches.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // Each line is one JSON object; the newline after the last one leaves an empty piece, which is
    // skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        QStringList arguments;
        for (const QJsonValue &argument : entry.value(QStringLiteral("arguments")).toArray())
            arguments << argument.toString();
        list.push_back({entry.value(QStringLiteral("program")).toString(),
                        entry.value(QStringLiteral("style")).toString(), arguments});
    }
    return list;
}

std::vector<Launch> WordDropTest::launchesOnceThere(size_t count) const
{
    QElapsedTimer clock;
    clock.start();
    // Looks every 20 ms for up to 10 seconds. Timers of this thread do not run meanwhile, and the
    // list may still be too short afterwards, so the caller has to check it.
    while (launches().size() < count && clock.elapsed() < 10000)
        QThread::msleep(20);
    return launches();
}

void WordDropTest::clearLaunches()
{
    QFile::remove(course.path() + QStringLiteral("/launches.txt"));
}

void WordDropTest::answerBoxes(QList<QMessageBox::StandardButton> answers)
{
    auto *poll = new QTimer(qApp);
    // The lambda owns its copy of the answers and uses them up in the order the boxes open. It
    // fires inside a box's own event loop, so it must be started before the call that opens the
    // box.
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, answers]() mutable {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // The check for empty answers also protects takeFirst when several boxes are open in
            // one pass.
            if (!box || !box->isVisible() || answers.isEmpty())
                continue;
            // Text and icon are taken before the click, which closes the box.
            boxTexts << box->text();
            boxIcons << box->icon();
            // An answer is used up even if the box lacks that button, so the list has to match the
            // boxes in number and kind.
            if (QAbstractButton *button = box->button(answers.takeFirst()))
                button->click();
        }
        if (answers.isEmpty())
            poll->deleteLater();
    });
    poll->start(20);
}

void WordDropTest::onlyThePicturePlayer()
{
    for (const char *name : {"KLDWDF.lge", "KLDNBRE.lge", "KLDNBRS.lge", "KLDP.lge"})
        QFile::remove(platform::programPath(QString::fromLatin1(name)));
    ASSERT_TRUE(QFile::link(QStringLiteral(KLDP_PROGRAM), platform::programPath(QStringLiteral("KLDP.lge"))));
}

void WordDropTest::setPlayerBehaviour(const QString &program, const QString &behaviour)
{
    // The name is put in capitals: kldp gives KLD_TEST_PLAYER_KLDP. The setting stays until
    // TearDown, so it has to be made before the game starts that program.
    const QByteArray name = "KLD_TEST_PLAYER_" + program.toUpper().toLatin1();
    m_env.push_back(std::make_unique<ScopedEnv>(qstrdup(name.constData()), behaviour.toUtf8()));
}

} // namespace kld::test
