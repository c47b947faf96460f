#include "certificate_window.h"

#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kld::certificate {

QString musicPath()
{
    return platform::programPath(QStringLiteral("Plovik.wav"));
}

QPixmap loadResourcePicture(const QString &name, const QSize &shownSize)
{
    QByteArray bytes = platform::loadResource(name);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // A picture larger than its place is decoded at the place's size (JPEG decodes scaled for
    // almost nothing), never whole and then shrunk.
    const QSize stored = reader.size();
    if (shownSize.isValid() && stored.isValid() && stored.width() > shownSize.width()
        && stored.height() > shownSize.height())
        reader.setScaledSize(shownSize);
    QImage image = reader.read();
    if (image.isNull())
        throw platform::RuntimeError(platform::err::InvalidPicture);
    return QPixmap::fromImage(std::move(image)); // in place, not copied
}

QSize pixelSize(const QWidget *place)
{
    return place->size() * place->devicePixelRatioF();
}

int runCertificateProgram(int &argc, char **argv, const QString &name, const std::function<bool()> &start)
{
    platform::CourseApplication app(argc, argv); // its forms fit the screen
    QApplication::setApplicationName(name);
    QApplication::setQuitOnLastWindowClosed(false); // the program runs while its form is loaded
    int result = 0;
    if (start() && !forms::programEnded())
        result = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(forms::loadedForms());
    return result;
}

void endCertificateProgram()
{
    forms::endProgram();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

CertificateWindow::CertificateWindow(const QSize &sizeTwips, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      Timer1(new platform::FormTimer(this))
{
    setFixedSize(sizeTwips.width() / forms::kTwipsPerPixel, sizeTwips.height() / forms::kTwipsPerPixel);
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads: the music stops, the program ends
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    forms::registerForm(this);
    Timer1->setInterval(0);
    connect(Timer1, &platform::FormTimer::tick, this, &CertificateWindow::Timer1_Timer);
}

CertificateWindow::~CertificateWindow()
{
    m_music.stop();
}

void CertificateWindow::publishCertificateCaption()
{
    platform::setFormCaption(this, QString::fromLatin1(kCertificateCaption));
}

void CertificateWindow::startMusic()
{
    // The music starts as the certificate appears: started before the first paint, the sound
    // library's loading would only hold the window back. A window that is not painted (minimised)
    // starts it a moment later.
    m_musicPending = true;
    QTimer::singleShot(kMusicLatestStartMs, this, &CertificateWindow::startPendingMusic);
}

void CertificateWindow::startPendingMusic()
{
    if (!m_musicPending)
        return;
    m_musicPending = false;
    m_music.start(musicPath()); // a missing file is silence
}

void CertificateWindow::startEndTimer()
{
    m_endTimerCount = 0;
    Timer1->setInterval(kEndTimerInterval);
}

void CertificateWindow::Timer1_Timer()
{
    if (m_endTimerCount >= 2) {
        Timer1->setInterval(0);
        endCertificateProgram();
        return;
    }
    ++m_endTimerCount;
    endTimerTick(m_endTimerCount);
}

void CertificateWindow::endTimerTick(int)
{
}

void CertificateWindow::setBackground(const QPixmap &picture)
{
    m_background = picture;
    // The picture covers the window: its first paint need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull());
    update();
}

QLabel *CertificateWindow::makeLabelButton(int index, const QString &text, const QFont &font, const QRect &place)
{
    QLabel *button = forms::addLabel(this, forms::arrayName(QStringLiteral("LabOK"), index), text, place);
    button->setTextFormat(Qt::PlainText);
    button->setFont(font);
    button->setAlignment(Qt::AlignCenter);
    button->setCursor(Qt::PointingHandCursor);
    button->setMouseTracking(true);
    button->installEventFilter(this);
    LabOK.at(index) = button;
    return button;
}

void CertificateWindow::setUnderlined(QLabel *button, bool underlined)
{
    if (!button)
        return;
    QFont font = button->font();
    font.setUnderline(underlined);
    button->setFont(font);
}

void CertificateWindow::LabOK_MouseMove(int index)
{
    setUnderlined(LabOK.at(index), true);
}

void CertificateWindow::Form_MouseMove()
{
    for (QLabel *button : LabOK)
        setUnderlined(button, false);
}

void CertificateWindow::paintEvent(QPaintEvent *)
{
    if (m_musicPending)
        QTimer::singleShot(0, this, &CertificateWindow::startPendingMusic); // once this paint is shown
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_background);
}

void CertificateWindow::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool CertificateWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int index = 0; index < int(LabOK.size()); ++index) {
        if (watched != LabOK.at(index))
            continue;
        if (event->type() == QEvent::MouseMove) {
            LabOK_MouseMove(index);
            return true; // not passed on to the window, whose own pointer handler removes the underline
        } else if (event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                   && LabOK.at(index)->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            LabOK_Click(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kld::certificate
