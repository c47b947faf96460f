/*
 * Plays named sounds, and measures the screen to centre a form. PlayWave waits out pauses inside
 * this program and hands other names to the resource program, holding Busy true until the sound
 * has ended or failed. GetMetrics leaves its result in state() as the offsets of the form's top
 * left corner.
 */
#include "system.h"

#include "conversation_state.h"
#include "requests.h"

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/form_timer.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "platform/wait.h"
#include "shared/forms/pointer.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

// A pause is silence: waited out here instead of asking KLDRES for it, with the trace KLDRES would
// have written, and the wait for any player still speaking that KLDRES's run would have covered.
void waitOutPause(const QString &name, int ms)
{
    const platform::TickHold hold;
    // Started before the pause, so the pause counts against the player bound: with 30000 ms, a
    // pause of 150 leaves 29850 for the caption wait.
    const QDeadlineTimer deadline(waitBounds().player);
    platform::traceSound(platform::canonicalResourceName(name));
    platform::waitOut(ms);
    platform::CaptionWait wait;
    wait.boundMs = int(std::max<qint64>(deadline.remainingTime(), 0));
    wait.processEvents = false;
    platform::waitWhileCaption(QString::fromLatin1(kSpeakerCaption), wait);
}

} // namespace

void System::PlayWave(const QString &name, const QString &)
{
    auto &s = state();
    s.Busy = true;
    if (const std::optional<int> ms = platform::pauseLength(name)) {
        waitOutPause(name, *ms);
        s.Busy = false;
        return;
    }
    try {
        const platform::StartedProgram player = platform::startProgram(
            platform::programPath(QString::fromLatin1(kResourceProgram)), {name}, platform::WindowStyle::Hidden);
        // Reached only when the launch succeeded; after a failed one the previous command line
        // stays.
        s.LastCommandLine = QString::fromLatin1(kResourceProgram) + QLatin1Char(' ') + name;
        waitForPlayer(player, QString::fromLatin1(kSpeakerCaption), waitBounds().player);
    } catch (const RuntimeError &e) {
        // ResourceNotFound passes without a message. Either way the error ends here, so Busy is
        // still cleared below.
        if (e.number() != platform::err::ResourceNotFound)
            platform::showSystemMessage(QStringLiteral("Error at Playwave: ") + name);
    }
    s.Busy = false;
}

void System::GetMetrics(const QWidget *form)
{
    auto &s = state();
    if (!form)
        return;
    // A screen 1921 wide and a form 800 wide give 560.5: the cast to float before the division
    // keeps the half. A form larger than the screen gets a negative offset.
    s.OffsetX = float(ScreenWidth() - form->width()) / 2;
    s.OffsetY = float(ScreenHeight() - form->height()) / 2;
}

void System::SetMousePointerPosition(float x, float y)
{
    forms::movePointer(QPointF(x, y));
}

long System::ScreenWidth() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : 0;
}

long System::ScreenHeight() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : 0;
}

} // namespace kld::conversation
