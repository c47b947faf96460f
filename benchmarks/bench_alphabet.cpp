// bench_alphabet: the alphabet program's two waits a learner notices.
//   1. A letter step: from the letter timer's step to its letter, word and picture on the form
//      (looked up in the data file, the picture taken out of KLDA's resources through the
//      temporary file, the form painted); KLDAF's requests are recorded, not played. Aim: 30 ms.
//   2. The silence between two queued KLDAF recordings (a letter, then its word), as the program
//      queues them: the second player starts once the first has ended. Sound goes to SDL's disk
//      driver without delay, so the figure is the time from the end of the first player's last
//      recording (its pause "$75MS") to the start of the second's recording. Aim: 150 ms.
// Prints; never fails.
#include "alphabet_form.h"
#include "alphabet_main.h"
#include "alphabet_state.h"
#include "data_file_builder.h"
#include "letter_label.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "speech.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace kld;

namespace {

constexpr int kLetterRounds = 3;
constexpr int kPairs = 20;
constexpr double kLetterAimMs = 30;
constexpr double kSilenceAimMs = 150;

void printFigures(const char *label, std::vector<double> ms, double aim)
{
    if (ms.empty()) {
        std::printf("  %-58s no figures\n", label);
        return;
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (const double t : ms)
        sum += t;
    // The least figure shows what the machine gives when nothing else competes for it.
    std::printf("  %-58s median %6.1f ms  mean %6.1f ms  min %6.1f ms  max %6.1f ms  (aim %.0f ms, %zu runs)\n",
                label, ms[ms.size() / 2], sum / double(ms.size()), ms.front(), ms.back(), aim, ms.size());
}

void addLearner(long code)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = 7;
    rs["FullName"] = QStringLiteral("Ann Lee");
    rs["LearningLanguage"] = qlonglong(code);
    rs.Update();
    data::Recordset prefs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
    prefs.AddNew();
    prefs["LastUserName"] = QStringLiteral("Ann Lee");
    prefs.Update();
}

// Each letter step of a whole run, timed to the painted form.
std::vector<double> letterSteps()
{
    std::vector<double> times;
    for (int round = 0; round < kLetterRounds; ++round) {
        auto *form = new alphabet::Alphabet;
        for (platform::FormTimer *timer : {form->Timer1, form->Timer2, form->Timer3})
            timer->setEnabled(false);
        if (!form->Form_Load())
            return times;
        form->show();
        // The start-up and the strip's hiding, up to the first letter step.
        while (form->Timer2->interval() > 0 || form->Timer3->interval() > 0) {
            if (form->Timer2->interval() > 0)
                form->Timer2_Timer();
            else
                form->Timer3_Timer();
        }
        while (form->mainState() != QLatin1String("Done") && form->Timer1->interval() > 0) {
            const bool letterStep = form->Timer1->tag().isEmpty();
            QElapsedTimer clock;
            clock.start();
            form->Timer1_Timer();
            if (letterStep && !form->LabMain->isHidden() && !form->Pic->isHidden()) {
                form->repaint();
                times.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        forms::unloadForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return times;
}

// The trace's lines as they appear, each with the time it was first seen (polled every 0.2 ms).
struct TraceWatch {
    explicit TraceWatch(QString path) : path(std::move(path)) {}
    QString path;
    std::vector<std::pair<QString, std::chrono::steady_clock::time_point>> lines;
    std::atomic<bool> stop{false};

    void run()
    {
        qint64 read = 0;
        QByteArray pending;
        while (!stop) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.size() > read) {
                file.seek(read);
                const QByteArray more = file.readAll();
                read += more.size();
                pending += more;
                const auto now = std::chrono::steady_clock::now();
                qsizetype end;
                while ((end = pending.indexOf('\n')) >= 0) {
                    lines.emplace_back(QString::fromUtf8(pending.left(end)), now);
                    pending.remove(0, end + 1);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

std::vector<double> silences(const QString &tracePath)
{
    std::vector<double> gaps;
    for (int pair = 0; pair < kPairs; ++pair) {
        QFile::remove(tracePath);
        TraceWatch watch(tracePath);
        std::thread watcher([&watch] { watch.run(); });
        alphabet::speech::PlayWaveForeign(QStringLiteral("B"));
        alphabet::speech::PlayWaveForeign(QStringLiteral("Bear"));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (std::count_if(watch.lines.begin(), watch.lines.end(),
                              [](const auto &line) { return line.first == QLatin1String("$75MS"); })
                >= 2)
                break;
        }
        watch.stop = true;
        watcher.join();
        // "B", "$75MS", "BEAR", "$75MS": from the first pause to the word.
        if (watch.lines.size() >= 3 && watch.lines[1].first == QLatin1String("$75MS")
            && watch.lines[2].first == QLatin1String("BEAR"))
            gaps.push_back(std::chrono::duration<double, std::milli>(watch.lines[2].second - watch.lines[1].second)
                               .count());
    }
    return gaps;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir course;
    qputenv(platform::kCourseDirVariable, course.path().toUtf8());
    qputenv(platform::kDataPasswordVariable, "Bq7pWx2mZa");
    qputenv("KLD_CAPTION_DIR", QFile::encodeName(course.filePath(QStringLiteral("captions"))));
    QDir().mkpath(course.filePath(QStringLiteral("captions")));
    QFile::setPermissions(course.filePath(QStringLiteral("captions")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QApplication app(argc, argv);
    QDir().mkpath(platform::programFolder());
    QString error;
    if (!tools::buildDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), platform::dataFilePath(),
                              QStringLiteral("Bq7pWx2mZa"), false, &error)) {
        std::printf("bench_alphabet: no data file: %s\n", qPrintable(error));
        return 0;
    }
    addLearner(1);
    platform::useResourceBundle(QStringLiteral(KLD_BENCH_KLDA_BUNDLE));
    alphabet::setSystemBoxRunner([](QMessageBox &) {});
    alphabet::OpenDataFile();

    std::printf("bench_alphabet: the alphabet program's letter step and its players' queue\n");
    alphabet::speech::setRecorder([](const QString &) {});
    printFigures("letter step to letter, word and picture on the form", letterSteps(), kLetterAimMs);
    alphabet::speech::setRecorder({});

    // KLDAF installed as the course has it, its sound to the disk driver without delay.
    const QString player = platform::programPath(QStringLiteral("KLDAF.lge"));
    QFile::copy(QStringLiteral(KLD_BENCH_KLDAF), player);
    QFile::copy(QStringLiteral(KLD_BENCH_KLDAF_BUNDLE), platform::programPath(QStringLiteral("KLDAF.rcc")));
    const QString trace = course.filePath(QStringLiteral("trace.txt"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.filePath(QStringLiteral("audio.raw"))));
    qputenv(platform::kSoundTraceVariable, QFile::encodeName(trace));
    printFigures("silence between two queued KLDAF recordings (disk audio)", silences(trace), kSilenceAimMs);
    return 0;
}
