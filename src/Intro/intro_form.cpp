/*
 * Speaks the introduction from a single timer whose tag gives the stage. The constructor starts
 * Timer1 itself, so whoever makes the form need only let events run: the first tick plays the
 * chime, the second speaks the parts in one long loop, and the last ends the program. The loop
 * also ends the program as soon as it finds the logon window gone.
 */
#include "intro_form.h"

#include "intro_program.h"
#include "kldi_resources.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kld::intro {

namespace {
const QString kStart = QStringLiteral("Start");
const QString kElse = QStringLiteral("Else");
const QString kEnd = QStringLiteral("End");
} // namespace

Intro::Intro(bool english, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_english(english)
{
    setObjectName(QStringLiteral("Intro"));
    platform::setFormCaption(this, QString::fromLatin1(kFormCaption));
    forms::registerForm(this);

    setFixedSize(forms::twips(0, 0, 3060, 660).size());
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    setPalette(yellow);
    // Centred on the primary screen, then raised by 3000 twips.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center() - QPoint(0, 3000 / forms::kTwipsPerPixel));

    Label1 = forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Stop"), rect());
    Label1->setFont(designFont(QStringLiteral("Arial"), 18, true));
    Label1->setAlignment(Qt::AlignCenter);

    Timer1 = new platform::FormTimer(this);
    Timer1->setTag(kStart);
    connect(Timer1, &platform::FormTimer::tick, this, &Intro::Timer1_Timer);
    Timer1->setInterval(10);
}

void Intro::Timer1_Timer()
{
    const forms::Step running(this);
    // Stopped at once because the narration lasts far longer than the interval; each stage that
    // has a successor sets a new one.
    Timer1->setInterval(0);
    const QString tag = Timer1->tag();
    if (tag == kEnd) {
        forms::endProgram();
        return;
    }
    if (tag == kStart) {
        PlayWave(QString::fromLatin1(res::NarrationChime));
        Timer1->setTag(kElse);
        Timer1->setInterval(2000);
        return;
    }
    for (int n = 1; n <= res::kNarrationParts; ++n) {
        if (!IsWindowOpen(QString::fromLatin1(kLogonCaption))) {
            forms::endProgram();
            return;
        }
        PlayWave(res::narrationName(n, m_english));
        // False means the form is to stop, so the loop is left without touching the timer again.
        if (!forms::letEventsRun(this))
            return;
        PlayWave(QString::fromLatin1(res::NarrationPause));
    }
    Timer1->setTag(kEnd);
    if (!forms::letEventsRun(this))
        return;
    Timer1->setInterval(100);
}

} // namespace kld::intro
