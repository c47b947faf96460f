/*
 * Serves the main program's forms with recordings, screen measurements and pointer moves, and
 * starts the certificate program. Screen and pointer figures go to the shared state, where a later
 * call can reuse them. MovePointerTo measures the screen, turns a case number into a target, works
 * out the point and then moves the pointer. Recording failures travel as run-time errors, and each
 * player decides which end in a box, in silence or with the caller. WaitForCertificateWindow
 * belongs after StartCertificate, because it watches the program which that call left behind.
 */
#include "system_services.h"

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "platform/wait.h"
#include "program_messages.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/pointer.h"
#include "shared_state.h"
#include "startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace kld {

namespace {

QSize screenSize()
{
    // Without a primary screen the size is QSize(), -1 by -1, so ScreenWidth and ScreenHeight then
    // return -1 rather than 0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// The program's recordings lie in its resource bundle: without the bundle no recording can be
// found, the run time's "bad file name" (52), which the services report in a box.
void requireRecordings()
{
    if (platform::resourceBundlePath().isEmpty())
        throw platform::RuntimeError(platform::err::BadFileName);
}

// Plays one recording, with the single retry of a missing one; 326 passes on after the retry.
void playOnce(const QString &name)
{
    try {
        platform::playResource(name);
    } catch (const platform::RuntimeError &e) {
        if (e.number() != platform::err::ResourceNotFound)
            throw;
        QCoreApplication::processEvents();
        platform::playResource(name);
    }
}

// Where MovePointerTo aims for a case: a control and its factors, or the form.
struct PointerTarget {
    QString controlX;   // empty: the form itself
    QString controlY;
    double fx;
    double fy;
    float addY = 0;
};

std::optional<PointerTarget> pointerTarget(int pointerCase)
{
    if (pointerCase >= 0 && pointerCase <= 4) {
        // The case number is also the index in the control array: case 3 aims at element 3 of
        // BtnRestart.
        const QString name = forms::arrayName(QStringLiteral("BtnRestart"), pointerCase);
        return PointerTarget{name, name, 0.5, 0.5};
    }
    switch (pointerCase) {
    case 5: return PointerTarget{QStringLiteral("Cmd(0)"), QStringLiteral("Cmd(0)"), 0.5, 0.5};
    case 6: return PointerTarget{QStringLiteral("UserName"), QStringLiteral("UserName"), 0.5, 0.5};
    case 7: return PointerTarget{QStringLiteral("Item(0)"), QStringLiteral("Item(0)"), 0.5, 0.4};
    case 8: return PointerTarget{QStringLiteral("Item(3)"), QStringLiteral("Item(3)"), 0.5, 0.4};
    case 9: return PointerTarget{QStringLiteral("Item(9)"), QStringLiteral("Item(9)"), 0.5, 0.4};
    case 10: return PointerTarget{{}, {}, 0.5, 0.85};
    case 11: return PointerTarget{{}, {}, 0.5, 0.85, 150};
    case 12: return PointerTarget{{}, {}, 0.5, 0.5};
    case 13: return PointerTarget{{}, {}, 0.5, 0.88};
    case 20: return PointerTarget{{}, {}, 0.5, 0.25};
    case 21: return PointerTarget{{}, {}, 0.61, 0.65};
    case 22: return PointerTarget{{}, {}, 0.67, 0.41};
    case 23: return PointerTarget{{}, {}, 0.34, 0.41};
    case 24: return PointerTarget{{}, {}, 0.39, 0.65};
    default: return std::nullopt;   // 14 to 19 and any other: the previous target
    }
}

} // namespace

// Measures in pixels, whereas Resize_Form writes the same two screen fields in twips, so their
// unit depends on which ran last. The offsets centre the form: a screen 1920 wide and a form 800
// wide give 560. Without a form the offsets keep their values.
void System::GetMetrics(const QWidget *form)
{
    auto &s = state();
    s.ScreenW = ScreenWidth();
    s.ScreenH = ScreenHeight();
    if (form) {
        s.FormLeftOffset = (s.ScreenW - form->width()) / 2;
        s.FormTopOffset = (s.ScreenH - form->height()) / 2;
    }
}

void System::UserUsysSecInfoSet(const QString &userName, long)
{
    state().CurrentUserName = userName;
}

bool System::Resize_Form(const QWidget *)
{
    const QSize size = screenSize();
    state().ScreenW = float(size.width() * forms::kTwipsPerPixel);
    state().ScreenH = float(size.height() * forms::kTwipsPerPixel);
    QCoreApplication::processEvents();
    return ScreenNeedsResize(size);
}

bool ScreenNeedsResize(const QSize &screen)
{
    // This test must come first, since a height of 768 alone would answer true below. So 1366 x
    // 768 gives false, 1024 x 768 and 1280 x 1024 give true, and 1920 x 1080 gives false.
    if (screen.width() == 1366 && screen.height() == 768)
        return false;
    return screen.height() == 768 || screen.height() == 1024;
}

// With mode "Check" it only tells whether the row read already names "Preferences"; any other mode
// writes that name and returns false. No row, or a Null name, changes nothing and also gives
// false.
bool System::WrongTableName(const QString &mode)
{
    m_sql = QStringLiteral("SELECT * FROM UsysSec");
    data::GetRS(m_sql, m_rs);
    bool result = false;
    if (m_rs.RecordCount() > 0 && !m_rs.value(QStringLiteral("PrefsTableName")).isNull()) {
        if (mode == QLatin1String("Check")) {
            result = m_rs.value(QStringLiteral("PrefsTableName")).toString() == QLatin1String("Preferences");
        } else {
            m_rs[QStringLiteral("PrefsTableName")] = QStringLiteral("Preferences");
            m_rs.Update();
        }
    }
    m_rs.Close();
    return result;
}

void System::SetMousePointerPosition(float x, float y)
{
    forms::movePointer(QPointF(x, y));
}

void System::PlayWave(const QString &name, bool, QString next)
{
    // Each recording has its own handling, so a failure of the first still lets the next one play,
    // unless the resource is missing: that error is raised again and leaves the next unplayed. A
    // bad file name shows a box; other run-time errors pass silently.
    const auto step = [](const QString &recording) {
        try {
            requireRecordings();
            playOnce(recording);
        } catch (const platform::RuntimeError &e) {
            if (e.number() == platform::err::ResourceNotFound)
                throw;
            if (e.number() == platform::err::BadFileName)
                platform::showSystemMessage(
                    QStringLiteral("At PlayWave.  Can't continue because file was not found: \r\n\r\n") + recording,
                    QStringLiteral("Dravel Services"), platform::SystemMessageIcon::Critical);
        }
    };
    step(name);
    if (!next.isEmpty()) {
        step(next);
        next.clear();
    }
}

void System::PlayWaveLocal(const QString &name)
{
    try {
        requireRecordings();
        platform::playResource(name);
    } catch (const platform::RuntimeError &e) {
        // A missing recording and any other failure are skipped; without the recordings the
        // program's box shows what the shared message text holds, without waiting.
        if (e.number() == platform::err::BadFileName)
            program_messages::show(state().MessageText, false);
    }
}

bool System::SoundCardAvailable()
{
    return platform::soundCardAvailable();
}

long System::ScreenHeight()
{
    return screenSize().height();
}

long System::ScreenWidth()
{
    return screenSize().width();
}

QString System::WindowsFolder()
{
    return {};
}

void MovePointerTo(const QWidget *form, int pointerCase)
{
    auto &s = state();
    System services;
    services.GetMetrics(form);
    // Cases without a target skip this block, so the pointer goes back to the last PointerX and
    // PointerY.
    if (auto target = pointerTarget(pointerCase)) {
        // A message box's first button shown: OK of a question, else its single OK in the middle.
        if (pointerCase == 5) {
            // isVisibleTo asks whether the button would show along with the form, so the answer
            // holds even before the form itself is on screen.
            const auto *ok = form ? form->findChild<QWidget *>(target->controlX) : nullptr;
            if (ok && !ok->isVisibleTo(form))
                target->controlX = target->controlY = QStringLiteral("Cmd(2)");
        }
        // Each coordinate changes only if its point was found; otherwise the earlier one stands.
        if (const auto x = forms::screenPoint(form, target->controlX, target->fx, target->fy))
            s.PointerX = float(x->x());
        if (const auto y = forms::screenPoint(form, target->controlY, target->fx, target->fy))
            s.PointerY = float(y->y()) + target->addY;
    }
    QCoreApplication::processEvents();
    services.SetMousePointerPosition(s.PointerX, s.PointerY);
}

namespace {
// Kept for the whole run, so that WaitForCertificateWindow can watch the program that
// StartCertificate launched.
platform::StartedProgram &certificateProgram()
{
    static platform::StartedProgram program;
    return program;
}
} // namespace

void StartCertificate()
{
    if (IsWindowOpen(QStringLiteral("Certificate")))
        return;
    try {
        certificateProgram() = platform::startProgram(platform::programPath(QStringLiteral("Plovik.lge")),
                                                      {QStringLiteral("KLDPlovik")},
                                                      platform::WindowStyle::NormalFocus);
    } catch (const platform::RuntimeError &) {
        // A failing start is the callers' to notice: their wait ends without a window.
        certificateProgram() = {};
    }
}

bool WaitForCertificateWindow(int boundMs)
{
    platform::CaptionWait wait;
    wait.boundMs = boundMs;
    const platform::StartedProgram &program = certificateProgram();
    // Only a program with a process id is watched, which lets the wait end early if that program
    // ends.
    wait.child = program.pid() > 0 ? &program : nullptr;
    // Without this exit a failed start could hold the caller for the whole bound, 20 seconds by
    // default. A certificate window that is already open still goes on to the wait, which looks
    // for its caption.
    if (!wait.child && !IsWindowOpen(QStringLiteral("Certificate")))
        return false;   // nothing was started and no certificate is shown
    return platform::waitUntilCaption(QStringLiteral("Certificate"), wait);
}

} // namespace kld
