/*
 * Measures the learner's idle time with one timer, whose tag decides what a tick does. The
 * constructor builds the window and ends in Form_Load, which copies the learner and the minutes
 * from the game form and calls restart. From there Tmr_Timer works through the "start" phase into
 * "snoring", where countdownTick counts the seconds. The game and the monitor signal each other
 * through state().IdleStatus, and a "stoptimer" found there at a tick goes before either phase.
 */
#include "zz_timer.h"

#include "kldwd_resources.h"
#include "picture_box.h"
#include "players.h"
#include "system.h"
#include "texts.h"
#include "utilities.h"
#include "word_drop_form.h"
#include "word_drop_state.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

namespace kld::worddrop {

namespace {

constexpr int kWidthTwips = 3495;
constexpr int kHeightTwips = 405;
// Below the middle of the screen.
constexpr int kRightOfCentreTwips = 300;
constexpr int kBelowCentreTwips = 3600;

// Tmr_Timer compares these two with the lower-cased timer tag, so they must stay in lower case.
const QString kStart = QStringLiteral("start");
const QString kSnoring = QStringLiteral("snoring");
const QString kSleepingPicture = QStringLiteral("Sleeping_Pic");

QString resourceName(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

ZzTimer::ZzTimer(WordDrop *game) : QWidget(game, Qt::Tool | Qt::FramelessWindowHint), m_game(game)
{
    setObjectName(QStringLiteral("zzTimer"));
    platform::setFormCaption(this, QString::fromLatin1(texts::MonitorCaption));
    forms::registerForm(this);
    // The monitor has no way out of its own: it stays until the learner acts or its time is up.
    forms::leaveOnWindowClose(this, {});
    setFixedSize(forms::twips(0, 0, kWidthTwips, kHeightTwips).size());
    // Showing the countdown must not take the keyboard focus away from the game.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0x00));
    setPalette(black);

    LabSecsLeft = forms::addLabel(this, QStringLiteral("LabSecsLeft"), QString::fromLatin1(texts::MonitorDesignText), rect());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(12);
    font.setBold(true);
    LabSecsLeft->setFont(font);
    LabSecsLeft->setAlignment(Qt::AlignCenter);
    SecsLeft = forms::addLabel(this, QStringLiteral("SecsLeft"), QStringLiteral("60"));
    UserID = forms::addLabel(this, QStringLiteral("UserID"), QStringLiteral("0"));
    IdleMinutes = forms::addLabel(this, QStringLiteral("IdleMinutes"), QStringLiteral("0"));
    // These three labels only hold values as text; the learner sees LabSecsLeft alone.
    for (QLabel *label : {SecsLeft, UserID, IdleMinutes})
        label->hide();

    Tmr = new platform::FormTimer(this);
    connect(Tmr, &platform::FormTimer::tick, this, &ZzTimer::Tmr_Timer);
    hide();
    // Comes last because it reads the labels and starts the timer made above.
    Form_Load();
}

// Defined here, where System is a complete type, as the unique_ptr needs to delete it.
ZzTimer::~ZzTimer() = default;

void ZzTimer::BindToGameForm()
{
    if (!m_game || !forms::isFormLoaded(QStringLiteral("WordDrop")))
        return;
    UserID->setText(m_game->UserID->text());
    int left = 0;
    int top = 0;
    CenterOnScreen(left, top, kWidthTwips, kHeightTwips);
    // The offsets are added while the position is still in twips; only the sum is turned into
    // pixels.
    move((left + kRightOfCentreTwips) / forms::kTwipsPerPixel, (top + kBelowCentreTwips) / forms::kTwipsPerPixel);
}

void ZzTimer::Form_Load()
{
    // Must run before the learner check below: without a loaded game form UserID keeps its "0",
    // and the monitor unloads itself.
    BindToGameForm();
    m_system = std::make_unique<System>();
    if (!m_game || m_game->labelNumber(UserID) == 0) {
        forms::unloadForm(this); // no learner, no monitor
        return;
    }
    IdleMinutes->setText(m_game->IdleMinutes->text());
    MinutesLeft = m_game->labelNumber(IdleMinutes);
    // Lets pending events run but leaves mouse and keyboard input queued; the timer has not been
    // started yet, so no tick can come in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    restart();
}

void ZzTimer::restart()
{
    // Replaces a "stoptimer" still waiting, which would otherwise switch the monitor off again at
    // its first tick.
    state().IdleStatus = kStart;
    Tmr->setTag(kStart);
    Tmr->setInterval(1000);
}

void ZzTimer::SpeakPrompt(const QString &W, const QString &WOther, long Async)
{
    if (m_system)
        m_system->PlayWave(state().EnglishInterface ? W : WOther, Async);
}

void ZzTimer::Tmr_Timer()
{
    // The tag and the counts stay untouched here, so the postponed tick later does its full work
    // and the phase sets its normal interval again.
    if (WaitScope::active()) {
        Tmr->setInterval(20); // due while the game waits on a player: runs once the wait is over
        return;
    }
    const forms::Step step(this);
    auto &game = state();
    try {
        if (game.IdleStatus == QLatin1String("stoptimer")) {
            // The learner is back: hidden and silent until the game restarts or unloads the monitor.
            hide();
            game.IdleStatus.clear();
            // With an empty tag neither phase matches, so the monitor does nothing more until
            // restart sets the tag again.
            Tmr->setTag(QString());
            Tmr->setInterval(0);
            return;
        }
        const QString phase = Tmr->tag().toLower();
        if (phase == kStart) {
            hide();
            m_system->PlayWave(resourceName(res::Clicker));
            if (!forms::letEventsRun(this))
                return;
            // Set ahead of the branch so that the countdown, too, begins a full minute after the
            // last click. With 3 minutes the clicks come at about 1, 61 and 121 seconds, and the
            // countdown starts at about 181.
            Tmr->setInterval(60000);
            if (MinutesLeft > 1) {
                --MinutesLeft;
                game.IdleStatus = kStart;
            } else {
                SecondsLeft = MinutesLeft * 60;
                // One above 60, so that the first two countdown ticks (61, then 60) both pass the
                // test for the sleeping picture in countdownTick.
                SecondCounter = 61;
                Tmr->setTag(kSnoring);
                game.IdleStatus = kSnoring;
            }
        } else if (phase == kSnoring) {
            countdownTick();
        }
    } catch (const platform::RuntimeError &e) {
        platform::showSystemMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()));
    }
}

void ZzTimer::countdownTick()
{
    auto &game = state();
    if (Tag == QLatin1String("Quit")) {
        forms::endProgram(); // after the last level: silently
        return;
    }
    if (SecondCounter >= 60) {
        ShowSleepingPicture();
        if (!forms::letEventsRun(this))
            return;
        m_system->PlayWave(resourceName(res::Snore));
        // Pic_MouseMove in the game form takes this word as a sign that the countdown is running
        // and answers it with "stoptimer".
        game.IdleStatus = QStringLiteral("zzTimerRunning");
    }
    Tmr->setInterval(1000);
    --SecondCounter;
    --SecondsLeft;
    SecsLeft->setText(QString::number(SecondsLeft));
    LabSecsLeft->setText(game.EnglishInterface
                             ? QString::number(SecondsLeft) + QString::fromLatin1(texts::SecondsLeft)
                             : QString::fromLatin1(texts::Quedan) + QString::number(SecondsLeft)
                                   + QString::fromLatin1(texts::Segundos));
    show();
    // Starting from 60, this holds for the first two ticks, at 59 and 58.
    if (SecondsLeft >= 58) {
        SpeakPrompt(resourceName(res::Waiting), resourceName(res::WaitingSpanish));
    } else if (SecondsLeft >= 5 && SecondsLeft <= 55 && SecondsLeft % 5 == 0) {
        m_system->PlayWave(resourceName(res::Snore));
        SecsLeft->setText(QString::number(SecondsLeft - 1));
        // Takes one more second off after each snore, so the display skips a number: at 55 both
        // counters become 54, and the next tick shows 53. The last snore, at 5, is followed by 3,
        // 2 and the end at 1.
        SecondCounter = SecondsLeft = SecondsLeft - 1;
    } else if (SecondsLeft <= 1) {
        // Stops the timer first, so that no further tick starts while events run and the closing
        // prompt plays.
        Tmr->setInterval(0);
        LabSecsLeft->hide();
        hide();
        if (!forms::letEventsRun(this))
            return;
        SpeakPrompt(resourceName(res::Inactive), resourceName(res::InactiveSpanish));
        forms::endProgram();
    }
}

void ZzTimer::ShowSleepingPicture()
{
    if (!m_game)
        return;
    // The name is also passed as the picture's tag, which Form_MouseDown in the game form checks
    // to let a click wake the game. If the picture can't be had, the call returns false and the
    // old picture and tag stay.
    if (m_game->ShowPlayerPicture(kSleepingPicture, kSleepingPicture))
        m_game->Pic->show();
}

} // namespace kld::worddrop
