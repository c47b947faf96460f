/*
 * Waits out the learner's idle minutes and then counts down to ending the program, all driven by
 * one timer. The constructor runs Form_Load, which picks the form to watch and sets T going; T's
 * tag then sends each tick either to the minute count or to countdownTick. Either form can be
 * unloaded while events run during a wait, so m_watched and m_unloaded are tested again before the
 * work goes on. Unload is the common way out, and m_unloaded makes a second call do nothing.
 */
#include "zz_timer.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "kldres_names.h"
#include "requests.h"
#include "system.h"
#include "texts.h"
#include "utilities.h"

#include "platform/form_timer.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QLabel>

namespace kld::conversation {

namespace {

const QString kStart = QStringLiteral("start");
const QString kContinue = QStringLiteral("continue");

// The forms the monitor may watch, the first loaded one chosen.
constexpr const char *kWatchOrder[] = {"Conversation", "Practice", "Test", "Menu"};

QString name(const char *resource)
{
    return QString::fromLatin1(resource);
}

QLabel *watchedLabel(const QWidget *form, const char *control)
{
    return form ? qobject_cast<QLabel *>(forms::control(form, QString::fromLatin1(control))) : nullptr;
}

} // namespace

ZzTimer::ZzTimer(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("zzTimer"));
    platform::setFormCaption(this, QStringLiteral("Timer Monitor"));
    forms::registerForm(this);
    FormName = forms::addLabel(this, QStringLiteral("FormName"));
    UserID = forms::addLabel(this, QStringLiteral("UserID"));
    SecsLeft = forms::addLabel(this, QStringLiteral("SecsLeft"));
    LabSecsLeft = forms::addLabel(this, QStringLiteral("LabSecsLeft"), QString::fromLatin1(texts::SecondsLeftDesign));
    T = new platform::FormTimer(this);
    connect(T, &platform::FormTimer::tick, this, &ZzTimer::T_Timer);
    Form_Load();
}

void ZzTimer::Form_Load()
{
    const forms::Step step(this);
    for (const char *candidate : kWatchOrder) {
        if (QWidget *form = forms::loadedForm(QString::fromLatin1(candidate))) {
            m_watched = form;
            break;
        }
    }
    if (m_watched) {
        FormName->setText(m_watched->objectName());
        yieldToEvents();
        if (step.shouldStop())
            return;
        if (m_watched)
            UserID->setText(forms::controlValue(m_watched, QStringLiteral("UserID")));
    }
    // toLong gives 0 for empty or non-numeric text too, so a form without a usable learner number
    // also ends the monitor here.
    if (UserID->text().trimmed().toLong() == 0) {
        Unload(); // no learner to watch over
        return;
    }
    // The extra one is used up by the tick that starts the countdown: with 3 idle minutes the
    // count is 4, three ticks bring it to 1, and the fourth calls startCountdown.
    MinutesLeft = state().IdleMinutes + 1;
    T->setTag(kStart);
    T->setInterval(kMinuteMs);
}

void ZzTimer::T_Timer()
{
    const forms::Step step(this);
    if (m_unloaded)
        return;
    if (!m_watched || !forms::isFormLoaded(FormName->text()) || state().IdleTimerOff) {
        T->setInterval(0);
        Unload();
        return;
    }
    if (T->tag() == kStart) {
        if (MinutesLeft > 1) {
            --MinutesLeft;
            T->setInterval(kMinuteMs);
            return;
        }
        startCountdown();
    } else if (T->tag() == kContinue) {
        countdownTick();
    }
}

void ZzTimer::startCountdown()
{
    SecondCounter = 61;
    if (QLabel *marker = watchedLabel(m_watched, "LabzzTimer"))
        marker->show();
    System().PlayWave(name(kldres::SpeechOn));
    // With MinutesLeft at 1 this is 61; countdownTick takes one off first, so the first number
    // shown is 60.
    SecondsLeft = MinutesLeft * 61;
    // Without this test a monitor unloaded during the sound would set its timer going again.
    if (m_unloaded)
        return;
    T->setInterval(kMinuteMs);
    T->setTag(kContinue);
}

void ZzTimer::countdownTick()
{
    auto &s = state();
    T->setInterval(kSecondMs);
    if (SecondCounter == 0) {
        SecondCounter = 60;
        --MinutesLeft;
    } else {
        --SecondCounter;
    }
    const int n = --SecondsLeft;
    SecsLeft->setText(QString::number(n));
    LabSecsLeft->setText(texts::secondsLeft(n));
    if (QLabel *hint = watchedLabel(m_watched, "LabMain")) {
        hint->setText(LabSecsLeft->text());
        hint->setVisible(n > 1);
    }
    yieldToEvents();
    if (m_unloaded || !m_watched)
        return;

    System services;
    // Numbers handled here also shorten the count: 60 leaves 57, so the next tick shows 56, and 55
    // leaves 54, so 53 follows it. The cases must stay reachable on that path, since a number
    // jumped over plays no warning.
    switch (n) {
    case 60:
    case 40:
    case 20:
        PlayPrompt(name(kldres::Waiting), name(kldres::Waiting_S));
        if (m_unloaded || !m_watched)
            return;
        ShowButtonHint(m_watched, 1); // the close button, until the next tick
        services.PlayWave(name(kldres::Pause150));
        SecondsLeft -= 3;
        break;
    case 55:
    case 45:
    case 35:
    case 30:
    case 25:
        --SecondsLeft;
        break;
    case 15:
    case 10:
    case 5:
        --SecondsLeft;
        services.PlayWave(name(kldres::Snore));
        break;
    default:
        if (n <= 1) {
            endProgram();
            return;
        }
        break;
    }
    s.Busy = false;
}

// The learner has gone: the main program again, and the conversation program ends.
void ZzTimer::endProgram()
{
    T->setInterval(0);
    PlayPrompt(name(kldres::Inactive), name(kldres::Inactive_S));
    // No window of this program may carry the main program's caption once it starts.
    if (m_watched)
        platform::setFormCaption(m_watched, QStringLiteral("Finished"));
    ReturnToMainProgram();
    UnloadLessonForms();
    Unload();
    forms::endProgram();
}

void ZzTimer::Unload()
{
    if (m_unloaded)
        return;
    // Set before anything else, so that a call made again while the form unloads or events run
    // returns at once.
    m_unloaded = true;
    const forms::Step step(this);
    T->setInterval(0);
    forms::unloadForm(this);
    QLabel *marker = m_watched && !forms::isUnloading(m_watched) ? watchedLabel(m_watched, "LabzzTimer") : nullptr;
    // isHidden tells whether the marker itself was hidden, whatever the state of its window, so
    // SpeechOff plays only after a marker that was shown.
    if (marker && !marker->isHidden()) {
        marker->hide();
        yieldToEvents();
        System().PlayWave(name(kldres::SpeechOff));
    }
    m_watched = nullptr;
}

} // namespace kld::conversation
