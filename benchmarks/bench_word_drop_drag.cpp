// bench_word_drop_drag: the word-drop game's own drag and drop, offscreen. A word is pressed and
// moved 1,000 times about the form; each move is timed with the paint it causes (median and 99th
// percentile; aims under 2 ms and 8 ms). Then, with the real picture player KLDP, the time from a
// right drop to the next word's picture painted, the game's timers running and the sound played in
// real time (aim: the 500 ms timer and the 15 ms pause, plus 20 ms), for the first words of a level;
// and for the rest, the time from the "WordDropped" step to the next picture (aim: 150 ms or less),
// beside the picture player's own start to exit for the same words.
// The number of widget paints during the moves shows that each move's paint is in its time.
// Prints; never fails.
#include "data_file_builder.h"
#include "picture_box.h"
#include "utilities.h"
#include "word_drop_form.h"
#include "word_drop_state.h"

#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using kld::worddrop::WordDrop;

namespace {

constexpr int kMoves = 1000;
constexpr double kMedianAimMs = 2.0;
constexpr double kP99AimMs = 8.0;
constexpr double kPictureAimMs = 150.0;
constexpr int kLiveWords = 4;
constexpr double kDropTimerAndPauseMs = 515.0; // the "WordDropped" timer's 500 ms and the "$15MS" pause

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
    return values[index];
}

// Notes the moment the picture box paints a picture other than the one it held.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(kld::worddrop::PictureBox *box) : m_box(box) { box->installEventFilter(this); }
    void arm()
    {
        m_before = m_box->picture().cacheKey();
        m_clock.start();
        m_ms = -1;
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ms < 0 && m_clock.isValid()
            && m_box->picture().cacheKey() != m_before)
            m_ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    kld::worddrop::PictureBox *m_box;
    qint64 m_before = 0;
    QElapsedTimer m_clock;
    double m_ms = -1;
};

// Counts the paints of the form and its controls (each paint event of a widget).
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *form)
    {
        form->installEventFilter(this);
        for (QWidget *child : form->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

bool prepareCourse(const QString &folder)
{
    qputenv(kld::platform::kCourseDirVariable, folder.toUtf8());
    const QString password = kld::platform::generatePassword();
    qputenv(kld::platform::kDataPasswordVariable, password.toUtf8());
    QDir().mkpath(kld::platform::programFolder());
    QString error;
    if (!kld::tools::buildDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), kld::platform::dataFilePath(), password,
                                   false, &error)) {
        std::fprintf(stderr, "cannot build the data file: %s\n", qPrintable(error));
        return false;
    }
    for (const auto &[name, path] : {std::pair{"KLDP.lge", KLD_BENCH_KLDP}, {"KLDWDF.lge", KLD_BENCH_KLDWDF},
                                     {"KLDNBRE.lge", KLD_BENCH_KLDNBRE}, {"KLDNBRS.lge", KLD_BENCH_KLDNBRS}})
        QFile::link(QString::fromUtf8(path), kld::platform::programPath(QString::fromLatin1(name)));
    kld::data::Recordset rs;
    kld::data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs[QStringLiteral("UserID")] = 7;
    rs[QStringLiteral("FullName")] = QStringLiteral("Ann Lee");
    rs[QStringLiteral("LearningLanguage")] = 1;
    rs[QStringLiteral("WordDropHelpShown")] = -1;
    rs.Update();
    kld::data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    rs.AddNew();
    rs[QStringLiteral("LastUserName")] = QStringLiteral("Ann Lee");
    rs[QStringLiteral("UserID")] = 7;
    rs.Update();
    return kld::platform::useResourceBundle(QStringLiteral(KLD_BENCH_KLDWD_BUNDLE));
}

// Runs the game's timer steps up to and including the one with that state word.
void runThrough(WordDrop *game, const QString &tag)
{
    for (int i = 0; i < 20 && game->Timer1->interval() > 0; ++i) {
        const QString step = game->Timer1->tag();
        game->Timer1_Timer();
        if (step == tag)
            return;
    }
}

int rightLabel(const WordDrop *game)
{
    const int position = game->SortOrder->text().toInt();
    for (int i = 1; i <= 10; ++i) {
        if (game->LabSource[i]->text() == game->EnglishWords[position])
            return i;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    QTemporaryDir course;
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.filePath(QStringLiteral("audio.raw"))));
    qputenv("KLD_CAPTION_DIR", QFile::encodeName(course.filePath(QStringLiteral("captions"))));
    QApplication app(argc, argv);
    if (!prepareCourse(course.path()))
        return 0;

    auto *game = qobject_cast<WordDrop *>(kld::worddrop::Main());
    if (!game) {
        std::printf("the game did not start\n");
        return 0;
    }
    game->Timer1->setEnabled(false);
    if (!QTest::qWaitForWindowExposed(game))
        std::printf("(the game's window was not exposed in time: its paints may be missing)\n");
    runThrough(game, QStringLiteral("SpeakFirstWord"));

    // 1,000 moves of a dragged word, each with its paint.
    QLabel *word = game->LabSource[rightLabel(game)];
    QTest::mousePress(word, Qt::LeftButton, {}, word->rect().center());
    QApplication::processEvents();
    PaintCount paints(game); // the dragged copy is among the form's children now
    std::vector<double> moves;
    const QPoint centre = game->rect().center();
    for (int i = 0; i < kMoves; ++i) {
        const double angle = i * 0.05;
        const QPoint point = centre + QPoint(int(300 * std::cos(angle)), int(200 * std::sin(angle * 1.3)));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(game, point);
        QApplication::processEvents(); // the paint the move asked for
        moves.push_back(clock.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(game, Qt::LeftButton, {}, QPoint(4, 4));
    const double median = percentile(moves, 0.5);
    const double p99 = percentile(moves, 0.99);
    std::printf("Dragging a word, %d moves with their paint (%d widget paints in all):\n", kMoves, paints.count);
    std::printf("  median %6.3f ms (aim: under %.0f ms) %s\n", median, kMedianAimMs, median < kMedianAimMs ? "met" : "NOT MET");
    std::printf("  99th percentile %6.3f ms (aim: under %.0f ms) %s\n", p99, kP99AimMs, p99 < kP99AimMs ? "met" : "NOT MET");

    // From the right drop to the next picture painted, the game's own timer running and the sound
    // played in real time (SDL's dummy driver), for the first words; the rest of the level below.
    PaintWatch watch(game->Pic);
    kld::platform::shutdownSound(); // the driver is read again at the next sound
    qputenv("SDL_AUDIODRIVER", "dummy");
    game->Timer1->setEnabled(true);
    std::vector<double> live;
    for (int i = 1; i <= kLiveWords; ++i) {
        QElapsedTimer clock;
        clock.start();
        game->Pic_DragDrop(rightLabel(game));
        const double dropMs = clock.nsecsElapsed() / 1e6;
        watch.arm(); // after the drop's own thumb picture
        while (watch.ms() < 0 && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (watch.ms() >= 0)
            live.push_back(dropMs + watch.ms());
    }
    game->Timer1->setEnabled(false);
    const double liveMedian = percentile(live, 0.5);
    std::printf("A right drop to the next picture on screen, the game's timers and real-time sound, %zu words:\n",
                live.size());
    std::printf("  median %6.1f ms, slowest %6.1f ms (aim: the %.0f ms timer and pause, plus 20 ms: %.0f ms) %s\n",
                liveMedian, percentile(live, 1.0), kDropTimerAndPauseMs, kDropTimerAndPauseMs + 20,
                !live.empty() && liveMedian <= kDropTimerAndPauseMs + 20 ? "met" : "NOT MET");
    kld::platform::shutdownSound();
    qputenv("SDL_AUDIODRIVER", "disk");

    // From the right drop's "WordDropped" step to the next picture painted.
    std::vector<double> pictures;
    for (int i = 1 + kLiveWords; i < 10; ++i) {
        game->Pic_DragDrop(rightLabel(game));
        watch.arm();
        game->Timer1_Timer(); // WordDropped: the next word, its picture from KLDP
        if (watch.ms() >= 0)
            pictures.push_back(watch.ms());
    }
    const double pictureMedian = percentile(pictures, 0.5);
    std::printf("\"WordDropped\" to the next picture on screen with the real KLDP, %zu words:\n", pictures.size());
    std::printf("  median %6.1f ms, slowest %6.1f ms (aim: at most %.0f ms) %s\n", pictureMedian,
                percentile(pictures, 1.0), kPictureAimMs, pictureMedian <= kPictureAimMs ? "met" : "NOT MET");
    // The picture player alone, started and waited for as the game does, for the same words: the
    // part of the figure above that is the player's own start-up.
    std::vector<double> player;
    for (int position = 1; position <= 9; ++position) {
        QElapsedTimer clock;
        clock.start();
        QProcess::execute(kld::platform::programPath(QStringLiteral("KLDP.lge")), {game->PictureFiles[position]});
        player.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("  of which the picture player alone, start to exit: median %6.1f ms\n", percentile(player, 0.5));
    delete game;
    return 0;
}
