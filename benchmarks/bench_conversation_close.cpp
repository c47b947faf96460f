// bench_conversation_close: the conversation program's way back to the main program, on an X display
// (scripts/benchmarks.sh runs it under xvfb-run). From a click on Close in the menu (its "$5MS" from
// KLDRES, the lesson forms unloaded, KLD started) to the end of the conversation program, which comes
// once the main program shows its caption "KLD" or its logon; beside the main program's own time from its start to its logon
// shown, and KLDRES's time for one recording request ("$10MS"). Aim: no more than the main program's
// time plus one recording request and 100 ms. KLD and KLDRES run installed in a temporary course with
// sound to SDL's disk driver without delay. Prints; never fails.
#include "first_admin.h"
#include "data_file_builder.h"

#include "conversation_state.h"
#include "menu_form.h"

#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/wait.h"
#include "platform/settings.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

using namespace kld;

namespace {

constexpr int kRounds = 10;
constexpr double kMarginMs = 100;

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool install(const char *program, const char *bundle)
{
    const QString folder = platform::programFolder();
    const QString name = QFileInfo(QString::fromLocal8Bit(program)).fileName();
    const QString bundleName = QFileInfo(name).completeBaseName() + QStringLiteral(".rcc");
    return QFile::copy(QString::fromLocal8Bit(program), folder + u'/' + name)
           && QFile::copy(QString::fromLocal8Bit(bundle), folder + u'/' + bundleName);
}

bool logonShown()
{
    return platform::captionExists(QStringLiteral("KLD_Logon"), platform::CaptionScope::OtherProcesses);
}

// The main program has claimed its caption "KLD" (it does so before it loads its logon), or shows
// its logon.
bool mainProgramShows()
{
    return logonShown() || platform::captionExists(QStringLiteral("KLD"), platform::CaptionScope::OtherProcesses);
}

// Ends the main programs this process started (they are its children).
void endMainPrograms()
{
    const QString mainProgram = QFileInfo(platform::programPath(QStringLiteral("KLD.lge"))).canonicalFilePath();
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            if (!pid.trimmed().isEmpty()
                && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(pid.trimmed()))) == mainProgram)
                ::kill(pid_t(pid.trimmed().toLongLong()), SIGKILL);
        }
    }
    QElapsedTimer clock;
    clock.start();
    while (mainProgramShows() && clock.elapsed() < 5000)
        QThread::msleep(5);
}

// The main program from its start until its logon shows.
double mainProgramToLogon()
{
    QElapsedTimer clock;
    clock.start();
    platform::startProgram(platform::programPath(QStringLiteral("KLD.lge")), {}, platform::WindowStyle::NormalFocus);
    while (!logonShown() && clock.elapsed() < 30000)
        QThread::msleep(1);
    const double ms = clock.nsecsElapsed() / 1e6;
    endMainPrograms();
    return ms;
}

// One recording request: KLDRES started with "$10MS" until it has ended.
double recordingRequest()
{
    QElapsedTimer clock;
    clock.start();
    const auto player = platform::startProgram(platform::programPath(QStringLiteral("KLDRES.lge")),
                                                {QStringLiteral("$10MS")}, platform::WindowStyle::Hidden);
    platform::waitForExit(player, 10000);
    return clock.nsecsElapsed() / 1e6;
}

// The menu as a lesson form leaves it, then a click on Close until the program has ended.
double closeFromMenu()
{
    forms::resetProgramEnded();
    conversation::state() = conversation::ConversationState();
    conversation::state().MessageText = QStringLiteral("ReturnToMenu Test");
    auto *menu = forms::loadForm<conversation::Menu>(QStringLiteral("Menu"));
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    menu->BtnRestart_Click(1);
    const double ms = forms::programEnded() && mainProgramShows() ? clock.nsecsElapsed() / 1e6 : -1;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endMainPrograms();
    forms::resetProgramEnded(); // the next round's waits wait again
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_conversation_close needs an X display (scripts/benchmarks.sh runs it under xvfb-run)\n");
        return 0;
    }
    QTemporaryDir course;
    const QString captions = course.filePath(QStringLiteral("captions"));
    QDir().mkpath(captions);
    QFile::setPermissions(captions, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(platform::kCourseDirVariable, course.path().toUtf8());
    qputenv(platform::kDataPasswordVariable, "Bq7pWx2mZa");
    qputenv("KLD_CAPTION_DIR", QFile::encodeName(captions));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.filePath(QStringLiteral("audio.raw"))));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QDir().mkpath(platform::programFolder());
    QString error;
    if (!tools::buildDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), platform::dataFilePath(),
                              QStringLiteral("Bq7pWx2mZa"), false, &error)
        || !tools::addFirstAdministrator({QStringLiteral("Ana Ruiz"), 1, QStringLiteral("Clave1")}, &error)) {
        std::printf("bench_conversation_close: no course: %s\n", qPrintable(error));
        return 0;
    }
    if (!install(KLD_BENCH_MAIN_PROGRAM, KLD_BENCH_MAIN_BUNDLE) || !install(KLD_BENCH_KLDRES, KLD_BENCH_KLDRES_BUNDLE)) {
        std::printf("bench_conversation_close: cannot install KLD and KLDRES into the course\n");
        return 0;
    }
    platform::useResourceBundle(QStringLiteral(KLD_BENCH_KLDC_BUNDLE));

    std::vector<double> mainTimes, requestTimes, closeTimes;
    int failures = 0;
    for (int round = 0; round <= kRounds; ++round) {
        const double mainMs = mainProgramToLogon();
        const double requestMs = recordingRequest();
        const double closeMs = closeFromMenu();
        if (round == 0)
            continue; // warm-up
        mainTimes.push_back(mainMs);
        requestTimes.push_back(requestMs);
        closeMs >= 0 ? closeTimes.push_back(closeMs) : void(++failures);
    }
    const double mainMs = median(mainTimes);
    const double requestMs = median(requestTimes);
    const double closeMs = median(closeTimes);
    const double aim = mainMs + requestMs + kMarginMs;
    std::printf("bench_conversation_close: medians of %d rounds, sound to SDL's disk driver without delay\n", kRounds);
    std::printf("  main program from its start to its logon shown: %7.1f ms\n", mainMs);
    std::printf("  one recording request (KLDRES \"$10MS\"):        %7.1f ms\n", requestMs);
    std::printf("  Close in the menu to the program's end:          %7.1f ms (aim: at most %.1f) %s%s\n", closeMs, aim,
                closeMs >= 0 && closeMs <= aim ? "met" : "NOT MET",
                failures ? " (some rounds ended before the main program showed)" : "");
    return 0;
}
