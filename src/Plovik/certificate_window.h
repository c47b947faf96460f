#pragma once
// The window both certificate programs show, and what comes with it.
//
// Frameless, of the certificate's size in twips, centred on the screen; its background picture
// fills it. Two label buttons, LabOK(0) and LabOK(1), are underlined under the pointer, and moving
// over the window itself takes the underline away. Loading publishes the caption "Certificate" (the
// main program waits for it), starts the music (SRC/Plovik.wav, once, when the file exists) and the
// end timer Timer1: every 30,000 ms it counts a tick, and the third tick (90 s after loading) ends the
// program, also while a question or the printer dialog is open. Destroying the window stops the
// music.
#include "platform/form_timer.h"
#include "platform/sound.h"

#include <QPixmap>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace kld::certificate {

inline constexpr const char *kCertificateCaption = "Certificate";
inline constexpr int kEndTimerInterval = 30000;
// The latest the music starts after the form has loaded, should its window not be painted.
inline constexpr int kMusicLatestStartMs = 250;

// SRC/Plovik.wav, the certificates' music.
QString musicPath();

// A picture of the program's resources, read from the bytes in memory: RuntimeError 326 when there
// is no resource of that name, 481 when its bytes are not a picture. With a shown size (device
// pixels), a larger picture is decoded at that size, as the place that stretches it shows it.
QPixmap loadResourcePicture(const QString &name, const QSize &shownSize = {});

// The device pixels a widget covers on the screen.
QSize pixelSize(const QWidget *place);

// A certificate program's main(): makes the application, lets start() load and show the certificate
// (false: the program ends at once), runs until the program ends, and unloads what is still loaded
// (the music stops with its form). Returns the program's exit code.
int runCertificateProgram(int &argc, char **argv, const QString &name, const std::function<bool()> &start);

// Ends a certificate program at once: forms::programEnded() turns true, an open dialog (the print
// question, the printer dialog) is closed, and every form is unloaded. A step that opened a dialog
// checks forms::programEnded() when the dialog returns and does nothing more.
void endCertificateProgram();

class CertificateWindow : public QWidget {
    Q_OBJECT
public:
    explicit CertificateWindow(const QSize &sizeTwips, QWidget *parent = nullptr);
    ~CertificateWindow() override;

    // Event handlers, callable from tests.
    void Timer1_Timer();
    virtual void LabOK_Click(int index) = 0;
    void LabOK_MouseMove(int index);
    void Form_MouseMove();

    int endTimerCount() const { return m_endTimerCount; }
    bool musicPlaying() const { return m_music.isPlaying(); }
    const QPixmap &background() const { return m_background; }

    platform::FormTimer *Timer1;
    std::array<QLabel *, 2> LabOK{};

protected:
    // Loading steps, in the order the form's loading needs them.
    void publishCertificateCaption();
    void startMusic();
    void startPendingMusic();
    void startEndTimer();

    void setBackground(const QPixmap &picture);
    // A label button of the window: LabOK(index), plain text, pointer and click handled here.
    QLabel *makeLabelButton(int index, const QString &text, const QFont &font, const QRect &place);
    // The end timer's first and second ticks (30 and 60 s after loading); the count is already up.
    virtual void endTimerTick(int count);

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUnderlined(QLabel *button, bool underlined);

    QPixmap m_background;
    platform::BackgroundPlay m_music;
    bool m_musicPending = false;
    int m_endTimerCount = 0;
};

} // namespace kld::certificate
