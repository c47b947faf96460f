#include "screen.h"

#include "platform/course_lock.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <system_error>
#include <vector>

namespace kld::platform {
namespace {

constexpr const char *kScaleProperty = "kldScreenScale";
constexpr const char *kRaiseTimer = "kld_raise_above_others";
constexpr int kRaiseIntervalMs = 250;

QRect availableArea(const QWidget *form)
{
    const QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Edges are scaled, not sizes: controls that touched still touch.
QRect scaledRect(const QRect &rect, double factor)
{
    const int left = int(std::lround(rect.left() * factor));
    const int top = int(std::lround(rect.top() * factor));
    const int right = int(std::lround((rect.left() + rect.width()) * factor));
    const int bottom = int(std::lround((rect.top() + rect.height()) * factor));
    return QRect(left, top, right - left, bottom - top);
}

int scaledLength(int length, double factor)
{
    return length >= QWIDGETSIZE_MAX ? length : int(std::lround(length * factor));
}

QSize scaledSize(const QSize &size, double factor)
{
    return QSize(scaledLength(size.width(), factor), scaledLength(size.height(), factor));
}

// Whether a control holds controls of the form (a frame, a group), rather than parts of its own
// that it places itself (a combo box's field, a list's scroll bars).
bool holdsControls(const QWidget *widget)
{
    const QMetaObject *type = widget->metaObject();
    while (type && QByteArray(type->className()).contains("::"))
        type = type->superClass(); // a class of the program: what it derives from decides
    const QByteArray name = type ? QByteArray(type->className()) : QByteArray();
    return name == "QWidget" || name == "QFrame" || name == "QGroupBox";
}

// The controls of a form, down through the controls that hold controls.
void collectControls(QWidget *holder, std::vector<QWidget *> &controls)
{
    for (QObject *child : holder->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        controls.push_back(control);
        if (holdsControls(control))
            collectControls(control, controls);
    }
}

bool keptByLayout(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(widget)) >= 0;
}

QFont scaledFont(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    return font;
}

// What a widget looked like before the form was scaled: fonts are read before any is changed, as
// a parent's new font would otherwise show through in its children.
struct Design {
    QPointer<QWidget> widget;
    QFont font;
    bool ownFont;
};

void scaleWidget(QWidget *widget, const Design &design, double factor, bool isForm)
{
    widget->setMinimumSize(scaledSize(widget->minimumSize(), factor));
    widget->setMaximumSize(scaledSize(widget->maximumSize(), factor));
    if (isForm)
        widget->resize(scaledSize(widget->size(), factor));
    else if (!keptByLayout(widget))
        widget->setGeometry(scaledRect(widget->geometry(), factor));
    // The form's font passes to every control that has none of its own.
    if (isForm || design.ownFont)
        widget->setFont(scaledFont(design.font, factor));
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->hasScaledContents()) {
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            label->setPixmap(picture.scaled(scaledSize(picture.size(), factor), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation));
    }
}

} // namespace

double screenFitFactor(const QSize &available, const QSize &form)
{
    if (available.isEmpty() || form.isEmpty())
        return 1.0;
    const double exact = std::min(double(available.width()) / form.width(),
                                  double(available.height()) / form.height());
    return exact >= 1.0 ? 1.0 : std::floor(exact * 1000.0) / 1000.0;
}

void fitFormToScreen(QWidget *form)
{
    if (!form->isWindow() || form->property(kScaleProperty).isValid())
        return;
    const QRect available = availableArea(form);
    // A frame the window system has told of (a title bar) takes room too and is not scaled.
    const QSize frame = form->frameGeometry().size() - form->size();
    const double factor = screenFitFactor(available.size() - frame, form->size());
    if (factor >= 1.0)
        return;
    form->setProperty(kScaleProperty, factor);

    std::vector<QWidget *> controls;
    collectControls(form, controls);
    std::vector<Design> designs{{form, form->font(), form->testAttribute(Qt::WA_SetFont)}};
    for (QWidget *control : controls)
        designs.push_back({control, control->font(), control->testAttribute(Qt::WA_SetFont)});
    for (const Design &design : designs) {
        if (design.widget)
            scaleWidget(design.widget, design, factor, design.widget == form);
    }
    centreOnScreen(form);
}

double formScale(const QWidget *widget)
{
    const QWidget *form = widget ? widget->window() : nullptr;
    const QVariant factor = form ? form->property(kScaleProperty) : QVariant();
    return factor.isValid() ? factor.toDouble() : 1.0;
}

QRect onForm(const QWidget *widget, const QRect &design)
{
    return scaledRect(design, formScale(widget));
}

int onForm(const QWidget *widget, int design)
{
    return scaledLength(design, formScale(widget));
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // The form is not yet on the screen when it is told it is shown: it appears fitted.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
            fitFormToScreen(widget);
    }
    return false;
}

FontConfigurationReader::FontConfigurationReader()
{
    try {
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread: Qt reads the configuration itself when it first needs it.
    }
}

FontConfigurationReader::~FontConfigurationReader()
{
    wait();
}

void FontConfigurationReader::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

CourseApplication::CourseApplication(int &argc, char **argv, CourseOpenLock lock) : QApplication(argc, argv)
{
    if (lock == CourseOpenLock::Hold)
        holdCourseOpenLock();
    FontConfigurationReader::wait();
    installEventFilter(&m_screenFit);
    // Qt shares a large picture's drawing out among threads of its global pool, one a core. At a
    // form's first paint that starts every one of them only for them to wait in turn on the pages
    // of a new window image: twice the processor time of one thread, and the form appears no
    // sooner. The course draws its forms with one.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void centreOnScreen(QWidget *form)
{
    // A window's position is its frame's.
    QRect placed(QPoint(), form->frameGeometry().size());
    placed.moveCenter(availableArea(form).center());
    form->move(placed.topLeft());
}

void prepareFirstPaint(QWidget *form)
{
    // Bands keep the scratch picture small; a letter is drawn (and kept) when its band is painted.
    constexpr int kBandHeight = 64;
    const QSize size = form->size();
    if (size.isEmpty())
        return;
    QImage band(size.width(), kBandHeight, QImage::Format_RGB32);
    for (int top = 0; top < size.height(); top += kBandHeight)
        form->render(&band, QPoint(), QRegion(0, top, size.width(), kBandHeight));
}

WindowsAboveOthers::WindowsAboveOthers()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool WindowsAboveOthers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return false;
    // The window exists but is not yet on the screen: it appears with the hint, which a window
    // manager honours. Where none keeps it above, it raises itself again while it is shown.
    if (QWindow *window = widget->windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, true);
    if (!widget->findChild<QTimer *>(QLatin1String(kRaiseTimer), Qt::FindDirectChildrenOnly)) {
        auto *raise = new QTimer(widget);
        raise->setObjectName(QLatin1String(kRaiseTimer));
        QObject::connect(raise, &QTimer::timeout, widget, [widget] {
            if (widget->isVisible())
                widget->raise();
        });
        raise->start(kRaiseIntervalMs);
    }
    QTimer::singleShot(0, widget, [widget] {
        widget->raise();
        widget->activateWindow();
    });
    return false;
}

} // namespace kld::platform
