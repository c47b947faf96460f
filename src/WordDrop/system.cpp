/*
 * Plays recordings, has words spoken, moves the pointer and measures the screen. Prompts play
 * inside this process, while PlayWaveForeign hands its recording to a separate program and waits
 * for it. A recording that PlayWave cannot find goes on to CreateMissingWavList, which acts only
 * while the shared state's LogMissingFiles is set.
 */
#include "system.h"

#include "players.h"
#include "texts.h"
#include "utilities.h"
#include "word_drop_state.h"

#include "platform/missing_log.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "platform/system_message.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/pointer.h"

#include <QGuiApplication>
#include <QScreen>

namespace kld::worddrop {

namespace {

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen this is the invalid QSize, so width and height both read -1, not 0.
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

void System::ErrrorsSet(int &errors, Order &order) const
{
    static constexpr Order orders[] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 2, 1, 6, 5, 4, 9, 8, 7, 10}, {2, 1, 3, 5, 4, 6, 10, 9, 7, 8},
        {6, 5, 4, 2, 1, 3, 8, 10, 7, 9}, {9, 1, 5, 2, 4, 7, 10, 3, 6, 8},
    };
    // Copied first because errors may be reset below while the order still depends on the old
    // number: 10 sets errors to 1 yet picks row 9 % 5 = 4, the last. With 12, errors becomes 1 and
    // order stays untouched.
    const int number = errors;
    if (number >= 10)
        errors = 1;
    if (number >= 1 && number <= 10)
        order = orders[(number - 1) % 5];
}

void System::PlayWave(const QString &W, long)
{
    const QString name = W.trimmed();
    if (name.isEmpty() || forms::programEnded())
        return;
    try {
        platform::playResource(name);
    } catch (const platform::RuntimeError &e) {
        if (e.number() == platform::err::ResourceNotFound)
            CreateMissingWavList(name); // the name looked for, without the blanks around it
        else
            platform::showSystemMessage(QString::fromUtf8(texts::ErrorAtPlayWave) + W);
    }
}

void System::CreateMissingWavList(const QString &W)
{
    if (!state().LogMissingFiles)
        return;
    if (platform::noteMissingRecording(QString::fromUtf8(texts::RecordingLog), W))
        platform::showSystemMessage(W + QString::fromUtf8(texts::AddedToList));
}

void System::SetMousePointerPosition(long xPos, long YPos)
{
    forms::movePointer(QPointF(xPos, YPos));
}

void System::SetSizeMsgbox(int &left, int &top, int width, int height)
{
    m_screenWidthTwips = int(ScreenWidth()) * forms::kTwipsPerPixel;
    CenterOnScreen(left, top, width, height);
}

void System::PlayWaveForeign(const QString &Wav, long)
{
    // The result is dropped, so a failed start and a wait that ran out look the same to the
    // caller.
    runCourseProgram(QString::fromLatin1(kWordPlayer), Wav, platform::WindowStyle::Hidden,
                     kWordPlayerBoundMs);
}

bool System::SoundCardAvailable() const
{
    return platform::soundCardAvailable();
}

long System::ScreenHeight() const
{
    return screenSize().height();
}

long System::ScreenWidth() const
{
    return screenSize().width();
}

QString System::WindowsFolder() const
{
    return {};
}

} // namespace kld::worddrop
