/*
 * Shows a message or question taken from the shared state and writes the answer back there. The
 * constructor builds all three buttons, then Form_Load picks the ones to show, sizes the box to
 * its text and centres it. Mouse clicks reach Lab_Click through the event filter on the labels and
 * keys through Form_KeyDown; both store MessageAnswer before closing. MessageText and LearnerCode
 * must therefore be set before the box is created.
 */
#include "mbox.h"

#include "platform/widgets/published_caption.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared_state.h"
#include "system_services.h"
#include "texts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace kld {

namespace {

using forms::kTwipsPerPixel;
// Designed sizes in pixels: outer 8280 x 3435 twips, of which the title bar takes 23 pixels.
constexpr int kDesignWidth = 8280 / kTwipsPerPixel;
constexpr int kTitleBar = 23;
constexpr int kDesignInnerHeight = 3435 / kTwipsPerPixel - kTitleBar;
constexpr int kButtonWidth = 1200 / kTwipsPerPixel;
constexpr int kButtonHeight = 600 / kTwipsPerPixel;
constexpr int kButtonTop = 2400 / kTwipsPerPixel;
// Index 0 is OK and 1 is Cancel on a question; 2 is the single OK of a plain message. The same
// order holds for Cmd, Lab and the arrays below.
constexpr std::array<int, 3> kCmdLeft = {360 / kTwipsPerPixel, 6720 / kTwipsPerPixel, 3540 / kTwipsPerPixel};
constexpr std::array<int, 3> kLabLeft = {360 / kTwipsPerPixel, 6720 / kTwipsPerPixel, 3533 / kTwipsPerPixel};
const std::array<QString, 3> kLabText = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("OK")};

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    QLabel *label = forms::addLabel(parent, name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

MBox::MBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    platform::setFormCaption(this, QStringLiteral("KLD"));
    forms::registerForm(this);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QDialog#MBox { background-color: rgb(92, 120, 133); }"));
    // Without tracking, move events come only while a button is held, and the underline would not
    // follow the pointer.
    setMouseTracking(true);
    setFixedSize(kDesignWidth, kDesignInnerHeight);

    Msg = makeLabel(this, QStringLiteral("Msg"));
    Msg->setFont(QFont(QStringLiteral("Carlito"), 18));
    Msg->setStyleSheet(QStringLiteral("color: white;"));
    Msg->setWordWrap(true);
    Msg->setGeometry(480 / kTwipsPerPixel, 330 / kTwipsPerPixel, 7455 / kTwipsPerPixel, 40);

    QFont buttonFont(QStringLiteral("Liberation Sans"));
    buttonFont.setPointSizeF(11.25);
    buttonFont.setBold(true);
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QFrame(this);
        Cmd[i]->setObjectName(QStringLiteral("Cmd(%1)").arg(i));
        Cmd[i]->setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 0); border-radius: 10px;"));
        Cmd[i]->setGeometry(kCmdLeft[i], kButtonTop, kButtonWidth, kButtonHeight);
        Cmd[i]->hide();
        Lab[i] = makeLabel(this, QStringLiteral("Lab(%1)").arg(i));
        Lab[i]->setText(kLabText[i]);
        Lab[i]->setFont(buttonFont);
        Lab[i]->setAlignment(Qt::AlignCenter);
        Lab[i]->setStyleSheet(QStringLiteral("color: white;"));
        Lab[i]->setGeometry(kLabLeft[i], kButtonTop + 165 / kTwipsPerPixel, 1215 / kTwipsPerPixel,
                            255 / kTwipsPerPixel);
        Lab[i]->setMouseTracking(true);
        // A QLabel has no click signal, so eventFilter turns its mouse events into Lab_Click and
        // Lab_MouseMove.
        Lab[i]->installEventFilter(this);
        Lab[i]->hide();
    }
    Form_Load();
}

void MBox::Form_Load()
{
    const QString &text = state().MessageText;
    m_question = text.contains(QLatin1Char('?'));
    layOutForText();

    for (int i = 0; i < 2; ++i) {
        Cmd[i]->setVisible(m_question);
        Lab[i]->setVisible(m_question);
    }
    Cmd[2]->setVisible(!m_question);
    Lab[2]->setVisible(!m_question);

    // Only the title and Cancel change for these learners; both OK labels keep their text.
    if (state().LearnerCode > 2) {
        platform::setFormCaption(this, texts::BoxTitle.forCode(state().LearnerCode));
        Lab[1]->setText(texts::BoxCancel.forCode(state().LearnerCode));
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    MovePointerTo(this, 5);
}

// Sizes the box to its text: the label grows downwards, and the button row follows it.
void MBox::layOutForText()
{
    const QString &text = state().MessageText;
    const double k = 3435.0 / kDesignInnerHeight;   // twips of outer height per inner pixel
    const double f = Msg->font().pointSizeF();
    const double n = text.size();
    const double c = text.count(QLatin1Char('\r'));

    Msg->setText(text);
    // Measures the wrapped text at the label's current width, so font, word wrap and text must be
    // set first.
    const int h = Msg->heightForWidth(Msg->width());
    Msg->setGeometry(Msg->x(), 23, Msg->width(), h);

    // Estimates the line count: 90 characters at 18 points with 2 carriage returns give 90 / 18 +
    // 2 = 7.
    const double lines = n / f + c;
    const double content = (h + 26 + kButtonHeight) * k;
    const double gap = kButtonTop - (h + 23);
    const double extra = gap < 700 ? 700 - gap - k * lines : 0;
    const int outerPixels = int((extra + content + 500) / kTwipsPerPixel);
    // The lower bound leaves room for the text's bottom edge at h + 23, a button and 30 pixels
    // more, whatever the estimate gives.
    const int inner = std::max(outerPixels - kTitleBar, h + 23 + kButtonHeight + 30);
    setFixedSize(kDesignWidth, inner);

    const int row = inner - 70;
    for (int i = 0; i < 3; ++i) {
        Cmd[i]->move(Cmd[i]->x(), row);
        Lab[i]->move(Lab[i]->x(), row + 11);
    }
}

void MBox::Lab_Click(int index)
{
    // Only index 0 stores true; the single OK of a plain message has index 2 and stores false.
    state().MessageAnswer = index == 0;
    close();
}

void MBox::Form_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // isVisible is true only while the box itself is shown, so this choice needs a shown box.
        Lab_Click(Cmd[2]->isVisible() ? 2 : 0);
    } else if (key == Qt::Key_Escape) {
        // Esc answers as Cancel: an earlier OK must not make it act as OK.
        state().MessageAnswer = false;
        close();
    }
}

void MBox::Lab_MouseMove(int index)
{
    // An index of -1 matches no label and so clears every underline.
    for (int i = 0; i < 3; ++i) {
        QFont font = Lab[i]->font();
        font.setUnderline(i == index);
        Lab[i]->setFont(font);
    }
}

void MBox::Form_MouseMove()
{
    Lab_MouseMove(-1);
}

void MBox::keyPressEvent(QKeyEvent *event)
{
    // The event is not passed on to QDialog, whose own Enter and Esc handling would close the box
    // without setting MessageAnswer.
    Form_KeyDown(event->key());
}

void MBox::mouseMoveEvent(QMouseEvent *)
{
    Form_MouseMove();
}

bool MBox::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != Lab[i])
            continue;
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            Lab_MouseMove(i);
        else if (event->type() == QEvent::MouseButtonRelease)
            Lab_Click(i);
    }
    return QDialog::eventFilter(watched, event);
}

MBox *ShowMBox(Modality modality)
{
    auto *box = new MBox;
    if (modality == Modality::Modal) {
        // The box deletes itself on closing, so once exec returns there is no pointer left to hand
        // out.
        box->exec();
        return nullptr;
    }
    box->show();
    return box;
}

} // namespace kld
