#include "intro_program.h"

#include "instructions.h"
#include "intro_form.h"
#include "platform/captions.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/sound.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/pointer.h"
#include "shared/forms/steps.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kld::intro {

namespace {

PlayObserver &playObserver()
{
    static PlayObserver observer;
    return observer;
}

// The form's own point of the default place, in pixels.
constexpr double kDefaultX = 58;
constexpr double kDefaultY = 548;

} // namespace

QWidget *Main(const QStringList &arguments)
{
    const QString commandLine = arguments.join(QLatin1Char(' '));
    if (commandLine.isEmpty())
        return nullptr;
    if (commandLine == QLatin1String(kTourEnglish) || commandLine == QLatin1String(kTourSpanish)) {
        // The tour is its pictures and recordings: without them it would be an empty, silent form.
        if (const QString problem = platform::resourceBundleProblem(); !problem.isEmpty()) {
            platform::showSystemMessage(problem);
            return nullptr;
        }
        const bool english = commandLine == QLatin1String(kTourEnglish);
        platform::setCourseTitleSpanish(!english);
        auto *tour = new Instructions(english);
        tour->Form_Load();
        return tour;
    }
    return new Intro(commandLine == QLatin1String(kNarrationEnglish));
}

void PlayWave(const QString &name)
{
    if (name.isEmpty())
        return;
    if (playObserver())
        playObserver()(name);
    try {
        platform::playResource(name);
    } catch (const platform::RuntimeError &) {
        // a recording the program does not hold passes in silence
    }
}

void setPlayObserver(PlayObserver observer)
{
    playObserver() = std::move(observer);
}

bool IsWindowOpen(const QString &caption)
{
    return platform::captionExists(caption);
}

void ParkMousePointer(QWidget *form, const QString &place)
{
    if (!form)
        return;
    if (!form->isActiveWindow()) {
        // another program's window has the learner's attention: the pointer stays where it is
    } else if (place == QLatin1String(kDefaultPlace)) {
        if (form->width() > 0 && form->height() > 0) {
            if (const auto point = forms::screenPoint(form, {}, kDefaultX / form->width(), kDefaultY / form->height()))
                forms::movePointer(*point);
        }
    } else if (const QScreen *screen = form->screen()) {
        forms::movePointer(screen->geometry().topLeft());
    }
    forms::letEventsRun(form);
}

QFont designFont(const QString &family, double points, bool bold)
{
    // The design's faces and the free faces drawn in their place (scripts/setup.sh installs them).
    QString drawn = QStringLiteral("Liberation Sans");               // Arial
    if (family == QLatin1String("Lucida Calligraphy"))
        drawn = QStringLiteral("TeX Gyre Chorus");                    // the certificates' script
    else if (family == QLatin1String("Lucida Sans"))
        drawn = QStringLiteral("DejaVu Sans");
    else if (family == QLatin1String("Arial Rounded MT Bold"))
        bold = true;
    QFont font(drawn);
    font.setBold(bold);
    font.setPixelSize(std::max(1, qRound(points * 20.0 / 15.0)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace kld::intro
