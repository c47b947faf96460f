#pragma once
// System: the conversation program's services of the desktop: a recording asked of KLDRES, the
// screen's size, the form offsets and the mouse pointer.
#include <QString>

class QWidget;

namespace kld::conversation {

class System {
public:
    // Sets Busy, starts KLDRES with the recording's name and waits until it has been heard (bounded);
    // clears Busy. A program that cannot be started shows "Error at Playwave: " and the name; a
    // recording KLDRES lacks is silent. The second argument is not used.
    void PlayWave(const QString &name, const QString &unused = {});

    // The offsets of a centred form (state().OffsetX, OffsetY).
    void GetMetrics(const QWidget *form);
    void SetMousePointerPosition(float x, float y);
    long ScreenWidth() const;
    long ScreenHeight() const;
};

} // namespace kld::conversation
