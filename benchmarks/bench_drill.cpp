// bench_drill: the verb drill's Enter on the last word of a right answer to the next sentence's
// first recording started (its speaker's start), with the drill's own timers running and the sound
// played in real time (SDL's dummy driver). The drill is driven as its tests drive it (the drill
// fixture), its speaker starts recorded with their moment. Aim: the drill's 100, 500 and 100 ms steps
// and its "$10MS" pause (710 ms), plus 20 ms. Prints; asserts nothing about time.
#include "drill_fixture.h"

#include "drill_rules.h"
#include "launcher.h"
#include "platform/form_timer.h"
#include "platform/sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSentences = 4;
constexpr double kStepsAndPauseMs = 100 + 500 + 100 + 10;
constexpr double kAllowanceMs = 20;

class DrillBench : public kld::test::DrillTest {};

} // namespace

TEST_F(DrillBench, EnterOnARightAnswerToTheNextSentence)
{
    using namespace kld;
    qputenv("SDL_AUDIODRIVER", "dummy");
    platform::shutdownSound(); // the driver is read again at the next sound
    S1 *drill = open(1);
    start(drill);

    QElapsedTimer clock;
    QString answered;
    double spokenMs = -1;
    launcher::setLauncher([&](const launcher::Start &request) {
        // The first start once the next sentence is on the form: its speech.
        if (spokenMs < 0 && clock.isValid() && drill->T5->text() != answered)
            spokenMs = clock.nsecsElapsed() / 1e6;
        starts.append(request);
        return platform::StartedProgram();
    });
    for (platform::FormTimer *timer : {drill->Timer1, drill->Timer2, drill->Timer3})
        timer->setEnabled(true);

    std::vector<double> figures;
    for (int sentence = 0; sentence < kSentences; ++sentence) {
        answered = drill->T5->text();
        const QStringList words = drill::answerWords(answered);
        ASSERT_FALSE(words.isEmpty());
        type(drill, words.mid(0, words.size() - 1));
        QLineEdit *last = drill->Word[int(words.size())];
        last->setFocus();
        typeText(last, words.last());
        spokenMs = -1;
        clock.start();
        key(last, Qt::Key_Return, QStringLiteral("\r"));
        while (spokenMs < 0 && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (spokenMs >= 0)
            figures.push_back(spokenMs);
        // The boxes open once the sentence has been spoken.
        while (!drill->Word[1]->isEnabled() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::sort(figures.begin(), figures.end());
    const double median = figures.empty() ? -1 : figures[figures.size() / 2];
    std::printf("bench_drill: Enter on a right answer to the next sentence's speech started, the drill's timers "
                "and real-time sound, %zu sentences\n",
                figures.size());
    std::printf("  median %6.1f ms, slowest %6.1f ms (aim: the %.0f ms of steps and pause plus %.0f ms: %.0f ms) %s\n",
                median, figures.empty() ? -1 : figures.back(), kStepsAndPauseMs, kAllowanceMs,
                kStepsAndPauseMs + kAllowanceMs,
                median >= 0 && median <= kStepsAndPauseMs + kAllowanceMs ? "met" : "NOT MET");
    drill->close();
    settle();
}
