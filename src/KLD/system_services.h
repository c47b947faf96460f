#pragma once
// System: the main program's platform services (recordings, screen, pointer), and the module
// procedures built on it: MovePointerTo and StartCertificate.
#include "shared/data/recordset.h"

#include <QSize>
#include <QString>

class QWidget;

namespace kld {

class System {
public:
    void GetMetrics(const QWidget *form);
    void UserUsysSecInfoSet(const QString &userName, long userId);
    bool Resize_Form(const QWidget *form);
    bool WrongTableName(const QString &mode);
    void SetMousePointerPosition(float x, float y);
    // Plays name and then next (when not empty) from the program's resources; returns when the last
    // has ended. A missing recording is tried once more and then raised (run-time error 326).
    void PlayWave(const QString &name, bool async = false, QString next = {});
    void PlayWaveLocal(const QString &name);
    bool SoundCardAvailable();
    long ScreenHeight();
    long ScreenWidth();
    QString WindowsFolder();

private:
    QString m_sql;
    data::Recordset m_rs;
};

// The screen-size test of Resize_Form: False for 1366 x 768, else True for heights 768 and 1024.
bool ScreenNeedsResize(const QSize &screen);

// Puts the mouse pointer on a control or a point of the form, by case 0 to 24.
void MovePointerTo(const QWidget *form, int pointerCase);

// Starts the certificate program unless a "Certificate" window exists; never waits.
void StartCertificate();

// The callers' bounded wait for the certificate window: true once it exists, false when the bound
// ran out or the started program ended first.
bool WaitForCertificateWindow(int boundMs = 20000);

} // namespace kld
