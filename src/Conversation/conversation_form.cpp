/*
 * Builds the controls common to the screens and routes mouse and key events to virtual handlers
 * that a screen can override. The constructor fixes the size, registers the form, makes the
 * controls and last starts the key preview. Mouse events of the picture and the buttons pass
 * through eventFilter, which makes a click out of a press and a release, with m_pressed holding
 * the button in between. Keys take another path: a filter on the whole application offers them to
 * Form_KeyDown before their target has them.
 */
#include "conversation_form.h"

#include "shared/forms/loaded_forms.h"
#include "form_ops.h"

#include "platform/form_timer.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/window_drag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace kld::conversation {

namespace {

using forms::kTwipsPerPixel;
using forms::twips;

constexpr const char *kTagProperty = "Tag";
constexpr int kFormWidthTwips = 15120;

} // namespace

const QString &ConversationForm::pressedLook()
{
    static const QString look = QStringLiteral("QLabel { border: 1px solid black; }");
    return look;
}

// Key preview: the form has every key pressed on itself or its controls first.
class ConversationForm::KeyPreview : public QObject {
public:
    // The form is the parent, so the filter is deleted with it, and Qt then drops it from the
    // application.
    explicit KeyPreview(ConversationForm *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter sees the events of every object in the main thread, so all but key
        // presses leave at once.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        // Each form has its own filter, so keys meant for another window must pass untouched.
        // isAncestorOf is false for the form itself, hence the separate comparison.
        if (!target || (target != m_form && !m_form->isAncestorOf(target)))
            return false;
        return m_form->Form_KeyDown(static_cast<QKeyEvent *>(event));
    }

private:
    ConversationForm *m_form;
};

QString tag(const QObject *object)
{
    // A null object and one that never had a tag both give an empty text.
    return object ? object->property(kTagProperty).toString() : QString();
}

void setTag(QObject *object, const QString &text)
{
    if (object)
        object->setProperty(kTagProperty, text);
}

QFont screenFont(double points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

ConversationForm::ConversationForm(const QString &name, int heightTwips, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(name);
    // 15 twips make a pixel: 15120 gives 1008, and a height of 10095 gives 673. The size must be
    // set before createControls, which lays controls out from rect() and height().
    setFixedSize(kFormWidthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
    // Qt fills the background with the palette's Window colour, so this switch and the white set
    // below work together.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    platform::centreOnScreen(this);
    platform::setFormCaption(this, name);
    forms::registerForm(this);
    m_drag = new forms::WindowDrag(this);
    createControls();
    // Installed last, so no key reaches Form_KeyDown before the controls exist.
    qApp->installEventFilter(new KeyPreview(this));
}

ConversationForm::~ConversationForm() = default;

void ConversationForm::createControls()
{
    // Made first because later children lie above earlier ones: the picture covers the whole form
    // and would otherwise hide the buttons and labels.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);
    FormPic->setMouseTracking(true);
    FormPic->installEventFilter(this);

    for (int i = 0; i < int(BtnRestart.size()); ++i) {
        QLabel *button = forms::addLabel(this, forms::arrayName(QStringLiteral("BtnRestart"), i));
        button->setScaledContents(true);
        // Without tracking, Qt reports moves only while a mouse button is held, and a hint needs
        // plain hovering.
        button->setMouseTracking(true);
        button->installEventFilter(this);
        button->setFixedSize(kButtonTwips / kTwipsPerPixel, kButtonTwips / kTwipsPerPixel);
        BtnRestart[i] = button;
    }
    // The usual places: Listen/Next at the bottom left with Previous beside it, Close at the bottom
    // right, Help at the top right.
    placeButton(2, kLeftColumnTwips, bottomRowTwips());
    // 900 twips are one button of 780 and a gap of 120, which is 8 pixels.
    placeButton(0, kLeftColumnTwips + 900, bottomRowTwips());
    placeButton(1, kRightColumnTwips, bottomRowTwips());
    placeButton(3, kRightColumnTwips, kTopRowTwips);

    // Fits between the bottom buttons: Previous ends at pixel 136 and Close begins at 932, while
    // this line runs from 150 to 920. On a form 673 pixels high it ends 6 pixels above the edge.
    LabMain = screenLabel(QStringLiteral("LabMain"), QRect(150, height() - 90, 770, 84), 12, true);
    LabMain->setWordWrap(true);
    LabMain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabMain->setStyleSheet(QStringLiteral("QLabel { color: #10243e; background: rgba(255,255,255,215);"
                                          " border-radius: 6px; padding: 2px 8px; }"));
    LabMain->hide();

    UserName = screenLabel(QStringLiteral("UserName"), QRect(24, 10, 560, 30), 15, true);
    UserName->setStyleSheet(QStringLiteral("QLabel { color: white; }"));

    IconImage = forms::addLabel(this, QStringLiteral("IconImage"), {}, QRect(880, 190, 72, 72));
    IconImage->setScaledContents(true);
    IconImage->hide();

    LabzzTimer = forms::addLabel(this, QStringLiteral("LabzzTimer"), {}, QRect(6, 6, 12, 12));
    LabzzTimer->setStyleSheet(QStringLiteral("QLabel { background: #1f9d3a; }"));
    LabzzTimer->hide();

    // These hidden labels serve as storage that the data routines reach by name, so the strings
    // here must match the ones used there.
    UserID = stateLabel(QStringLiteral("UserID"));
    Level1 = stateLabel(QStringLiteral("Level(1)"));

    Timer1 = new platform::FormTimer(this);
    Timer2 = new platform::FormTimer(this);
    Timer3 = new platform::FormTimer(this);
}

int ConversationForm::bottomRowTwips() const
{
    // Leaves the same margin below the buttons as the top row has above: 10095 - 240 - 780 = 9075
    // twips, pixel 605.
    return height() * kTwipsPerPixel - kTopRowTwips - kButtonTwips;
}

void ConversationForm::placeButton(int index, int leftTwips, int topTwips)
{
    BtnRestart[index]->move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
}

QLabel *ConversationForm::stateLabel(const QString &name, const QString &caption)
{
    QLabel *label = forms::addLabel(this, name, caption);
    label->hide();
    return label;
}

QLabel *ConversationForm::screenLabel(const QString &name, const QRect &place, double points, bool bold)
{
    QLabel *label = forms::addLabel(this, name, {}, place);
    label->setFont(screenFont(points, bold));
    return label;
}

void ConversationForm::BtnRestart_Click(int)
{
}

void ConversationForm::BtnRestart_MouseMove(int index)
{
    ShowButtonHint(this, index);
}

void ConversationForm::FormPic_MouseMove()
{
}

bool ConversationForm::Form_KeyDown(QKeyEvent *)
{
    return false;
}

bool ConversationForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FormPic) {
        if (event->type() == QEvent::MouseMove)
            FormPic_MouseMove();
        // The picture is only watched: a press goes on to the label and, if the label does not
        // take it, to the form, where a drag begins.
        return false;
    }
    for (int i = 0; i < int(BtnRestart.size()); ++i) {
        QLabel *button = BtnRestart[i];
        if (watched != button)
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = button;
            button->setStyleSheet(pressedLook());
            // Taken here, so a press on a button never reaches the form and cannot start a drag.
            return true;
        case QEvent::MouseButtonRelease: {
            button->setStyleSheet({});
            const bool inside = button->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
            // Qt sends the release to the button that was pressed even when the mouse has left it,
            // so the place is tested too: moving off before letting go cancels the click.
            const bool clicked = m_pressed == button && inside;
            // Cleared before the click handler runs, so a handler that serves events itself finds
            // no press pending.
            m_pressed = nullptr;
            if (clicked)
                BtnRestart_Click(i);
            return true;
        }
        case QEvent::MouseMove:
            BtnRestart_MouseMove(i);
            // The hint is an extra; the label still gets the move.
            return false;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The borderless form is moved by a press on itself (its background).
void ConversationForm::mousePressEvent(QMouseEvent *event)
{
    m_drag->begin(event);
    QWidget::mousePressEvent(event);
}


} // namespace kld::conversation
