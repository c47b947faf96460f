#include "message_box.h"

#include "controls.h"
#include "loaded_forms.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "pointer.h"
#include "steps.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kld::forms {

namespace {

constexpr int kTitleBar = 23;     // the design title bar, in pixels, above the inner area
constexpr int kTextTop = 23;      // the text's top once laid out
constexpr int kButtonWidth = 1200 / kTwipsPerPixel;
constexpr int kButtonHeight = 600 / kTwipsPerPixel;
constexpr int kWordDown = 11;     // a button's word sits this far below its face's top
constexpr QRect kIconPlace = twips(180, 180, 390, 480);
const QString kSpanishCaption = QStringLiteral("El Método Quorvin");

// Learner codes 3 and 4 have the Spanish interface.
bool spanishInterface(long learnerCode)
{
    return learnerCode > 2;
}

// The answer a box writes is the latest box's: a box that closes after a newer one opened (a modeless
// report left on screen) never overwrites the newer one's answer.
quint64 &latestGeneration()
{
    static quint64 generation = 0;
    return generation;
}

int countedCarriageReturns(CarriageReturns rule, const QString &text)
{
    const QString counted = rule == CarriageReturns::FirstTwoOnly ? text.left(2) : text;
    return int(counted.count(QLatin1Char('\r')));
}

QLabel *transparentLabel(QWidget *parent, const QString &name)
{
    QLabel *label = addLabel(parent, name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QString colourName(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

// --- Presets --------------------------------------------------------------------------------------

namespace boxes {

const MessageBoxVariant &mainProgram()
{
    static const MessageBoxVariant variant{
        .designCaption = QStringLiteral("KLD"),
        .textFamily = QStringLiteral("Carlito"),
        .spanishCancel = QStringLiteral("Cancelar"),
        .pointerDepth = 0.5,
    };
    return variant;
}

const MessageBoxVariant &conversation()
{
    // The buttons' design top sits on the row of the smallest box, 60 pixels above its bottom.
    constexpr int designInner = 1590 / kTwipsPerPixel - kTitleBar;
    static const MessageBoxVariant variant{
        .designCaption = QStringLiteral("The Quorvin Method"),
        .designWidthTwips = 6345,
        .designHeightTwips = 1590,
        .textFamily = QStringLiteral("Liberation Sans"),
        .textPoints = 12,
        .textBold = true,
        .textLeftTwips = 840,
        .textWidthTwips = 5055,
        .questionPicture = QStringLiteral("QMark_Pic"),
        .exclamationPicture = QStringLiteral("Exclamation_Pic"),
        .buttonLeftTwips = {360, 4800, 2565},
        .wordLeftTwips = {360, 4800, 2565},
        .buttonTopTwips = (designInner - 60) * kTwipsPerPixel,
        .spanishCancel = QStringLiteral("Cancela"),
        .textPaddingPixels = 23,
        .tailTwips = 0,
        .rowAboveBottom = 60,
        .carriageReturns = CarriageReturns::FirstTwoOnly,
        .pointerDepth = 0.8,
        .yieldBeforePointer = true,
    };
    return variant;
}

const MessageBoxVariant &alphabet()
{
    static const MessageBoxVariant variant = [] {
        MessageBoxVariant v = conversation();
        v.yieldBeforePointer = false;
        return v;
    }();
    return variant;
}

const MessageBoxVariant &uninstaller()
{
    static const MessageBoxVariant variant{
        .designCaption = QStringLiteral("KLD"),
        .textFamily = QStringLiteral("Carlito"),
        .spanishCancel = QStringLiteral("Cancelar"),
        .buttonFace = QColor(0, 255, 0),
        .buttonText = QColor(Qt::black),
        .carriageReturns = CarriageReturns::FirstTwoOnly,
    };
    return variant;
}

const MessageBoxVariant &diploma()
{
    static const MessageBoxVariant variant{
        .designCaption = QStringLiteral("The Quorvin Method"),
        .designWidthTwips = 8070,
        .designHeightTwips = 3195,
        .textFamily = QStringLiteral("Carlito"),
        .textPoints = 20.25,
        .textLeftTwips = 840,
        .textWidthTwips = 6885,
        .questionPicture = QStringLiteral("QMark_Pic"),
        .exclamationPicture = QStringLiteral("Exclamation_Pic"),
        .buttonTopTwips = 2160,
        .buttonWords = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Other")},
        .spanishCancel = QStringLiteral("Cancelar"),
        .buttonFace = QColor(0, 255, 0),
        .buttonText = QColor(Qt::black),
        .textPaddingPixels = 23,
        .tailTwips = 0,
        .rowAboveBottom = 60,
        .carriageReturns = CarriageReturns::FirstTwoOnly,
        .enterAlwaysOk = true,
    };
    return variant;
}

} // namespace boxes

// --- Answers and layout ---------------------------------------------------------------------------

void AnswerSlot::set(bool ok) const
{
    if (m_flag)
        *m_flag = ok;
    if (m_number)
        *m_number = ok ? 1 : 0;
}

MessageBoxLayout layOutMessageBox(const MessageBoxVariant &v, const QString &text, double fontPoints,
                                  int textHeight)
{
    // k: twips of outer height per pixel of inner height, as designed.
    const double k = double(v.designHeightTwips) / (v.designHeightTwips / kTwipsPerPixel - kTitleBar);
    const double lines = text.size() / fontPoints + countedCarriageReturns(v.carriageReturns, text);
    const double content = (textHeight + v.textPaddingPixels + kButtonHeight) * k;
    const double gap = v.buttonTopTwips / kTwipsPerPixel - (textHeight + kTextTop);
    const double extra = gap < 700 ? 700 - gap - k * lines : 0;
    const int outer = int(std::lround((extra + content + v.tailTwips) / kTwipsPerPixel));
    const int inner = std::max(outer - kTitleBar, textHeight + kTextTop + v.rowAboveBottom);
    return {inner, inner - v.rowAboveBottom};
}

// --- The box --------------------------------------------------------------------------------------

MessageBox::MessageBox(const MessageBoxVariant &variant, QString text, long learnerCode, AnswerSlot answer,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_variant(variant), m_text(std::move(text)), m_learnerCode(learnerCode), m_answer(answer)
{
    setObjectName(QStringLiteral("MBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    platform::setFormCaption(this, m_variant.designCaption);
    registerForm(this);
    createControls();
}

void MessageBox::createControls()
{
    const MessageBoxVariant &v = m_variant;
    setStyleSheet(QStringLiteral("QDialog#MBox { background-color: %1; }").arg(colourName(v.background)));
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFixedSize(v.designWidthTwips / kTwipsPerPixel, v.designHeightTwips / kTwipsPerPixel - kTitleBar);

    Msg = transparentLabel(this, QStringLiteral("Msg"));
    QFont textFont(v.textFamily);
    textFont.setPointSizeF(v.textPoints);
    textFont.setBold(v.textBold);
    Msg->setFont(textFont);
    Msg->setStyleSheet(QStringLiteral("color: %1;").arg(colourName(v.textColour)));
    Msg->setWordWrap(true);
    Msg->setGeometry(v.textLeftTwips / kTwipsPerPixel, kTextTop, v.textWidthTwips / kTwipsPerPixel, 40);

    if (!v.questionPicture.isEmpty() || !v.exclamationPicture.isEmpty()) {
        IconImage = addLabel(this, QStringLiteral("IconImage"), {}, kIconPlace);
        IconImage->setScaledContents(true);
    }

    QFont wordFont(QStringLiteral("Liberation Sans"));
    wordFont.setPointSizeF(11.25);
    wordFont.setBold(true);
    const int top = v.buttonTopTwips / kTwipsPerPixel;
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QFrame(this);
        Cmd[i]->setObjectName(arrayName(QStringLiteral("Cmd"), i));
        Cmd[i]->setStyleSheet(
            QStringLiteral("background-color: %1; border-radius: 10px;").arg(colourName(v.buttonFace)));
        Cmd[i]->setGeometry(v.buttonLeftTwips[i] / kTwipsPerPixel, top, kButtonWidth, kButtonHeight);
        Cmd[i]->hide();
        Lab[i] = transparentLabel(this, arrayName(QStringLiteral("Lab"), i));
        Lab[i]->setText(v.buttonWords[i]);
        Lab[i]->setFont(wordFont);
        Lab[i]->setAlignment(Qt::AlignCenter);
        Lab[i]->setStyleSheet(QStringLiteral("color: %1;").arg(colourName(v.buttonText)));
        Lab[i]->setGeometry(v.wordLeftTwips[i] / kTwipsPerPixel, top + kWordDown, 1215 / kTwipsPerPixel,
                            255 / kTwipsPerPixel);
        Lab[i]->setMouseTracking(true);
        Lab[i]->hide();
    }
    // Only now that every control exists may their events reach the filter. The whole face of a
    // button takes clicks, not only its word.
    for (int i = 0; i < 3; ++i) {
        Lab[i]->installEventFilter(this);
        Cmd[i]->installEventFilter(this);
    }
}

void MessageBox::Form_Load()
{
    const MessageBoxVariant &v = m_variant;
    m_generation = ++latestGeneration();
    m_answered = false;
    answer(false);   // a box never returns an earlier box's answer

    m_question = m_text.contains(QLatin1Char('?'));
    if (IconImage)
        loadPicture(IconImage, m_question ? v.questionPicture : v.exclamationPicture);
    layOutForText();

    for (int i = 0; i < 2; ++i) {
        Cmd[i]->setVisible(m_question);
        Lab[i]->setVisible(m_question);
    }
    Cmd[2]->setVisible(!m_question);
    Lab[2]->setVisible(!m_question);

    const bool spanish = spanishInterface(m_learnerCode);
    platform::setFormCaption(this, spanish ? kSpanishCaption : v.designCaption);
    Lab[1]->setText(spanish ? v.spanishCancel : v.buttonWords[1]);

    // Centred by its inner area, which stays where it is put when the window gets its frame: the
    // pointer can be aimed before the box is shown.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(screen->availableGeometry().center() - rect().center(), size()));
    if (v.pointerDepth) {
        if (v.yieldBeforePointer)
            letEventsRun(nullptr);
        placePointer();
    }
}

// Sizes the box to its text: the label grows downwards, and the button row follows it.
void MessageBox::layOutForText()
{
    Msg->setText(m_text);
    const int h = Msg->heightForWidth(Msg->width());
    Msg->setGeometry(Msg->x(), kTextTop, Msg->width(), h);
    const MessageBoxLayout layout = layOutMessageBox(m_variant, m_text, Msg->font().pointSizeF(), h);
    setFixedSize(width(), layout.innerHeight);
    for (int i = 0; i < 3; ++i) {
        Cmd[i]->move(Cmd[i]->x(), layout.buttonRow);
        Lab[i]->move(Lab[i]->x(), layout.buttonRow + kWordDown);
    }
}

void MessageBox::loadPicture(QLabel *icon, const QString &name)
{
    QPixmap picture;
    try {
        if (!name.isEmpty() && platform::hasResource(name))
            picture.loadFromData(platform::loadResource(name));
    } catch (const platform::RuntimeError &) {
        // A picture the program cannot give leaves the place empty; the box works without it.
    }
    icon->setPixmap(picture);
}

void MessageBox::placePointer()
{
    const int first = m_question ? 0 : 2; // the first button shown
    const auto across = screenPoint(this, Cmd[first]->objectName(), 0.5, 0);
    const auto down = screenPoint(this, Lab[first]->objectName(), 0, *m_variant.pointerDepth);
    if (across && down)
        movePointer(QPointF(across->x(), down->y()));
}

void MessageBox::answer(bool ok)
{
    if (m_generation == latestGeneration())
        m_answer.set(ok);
}

void MessageBox::Lab_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    m_answered = true;
    answer(index == 0);
    close();
}

void MessageBox::Form_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Lab_Click(m_variant.enterAlwaysOk || !Cmd[2]->isVisible() ? 0 : 2);
    } else if (key == Qt::Key_Escape) {
        // Esc answers as Cancel: an earlier OK must not make it act as OK.
        m_answered = true;
        answer(false);
        close();
    }
}

void MessageBox::Lab_MouseMove(int index)
{
    for (int i = 0; i < 3; ++i) {
        QFont font = Lab[i]->font();
        font.setUnderline(i == index);
        Lab[i]->setFont(font);
    }
}

void MessageBox::Form_MouseMove()
{
    Lab_MouseMove(-1);
}

void MessageBox::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(event->key());
}

void MessageBox::mouseMoveEvent(QMouseEvent *)
{
    Form_MouseMove();
}

void MessageBox::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager or Alt+F4, not by a button or a key: no OK was given.
    if (!m_answered) {
        m_answered = true;
        answer(false);
    }
    QDialog::closeEvent(event);
}

bool MessageBox::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != Lab[i] && watched != Cmd[i])
            continue;
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            Lab_MouseMove(i);
        } else if (event->type() == QEvent::MouseButtonPress) {
            return true; // the release on the same button answers
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton
                && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
                Lab_Click(i);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

MessageBox *showMessageBox(MessageBox *box, Modality modality)
{
    if (!programEnded())
        box->Form_Load();
    // Loading lets events run: the program may have been ended, and the box with it, meanwhile.
    if (programEnded() || isUnloading(box)) {
        box->m_answer.set(false);
        unloadForm(box);
        return nullptr;
    }
    if (modality == Modality::Modal) {
        box->exec();
        return nullptr;
    }
    box->show();
    return box;
}

} // namespace kld::forms
