/*
 * Builds the tour screen and walks through it on the ticks of one timer. createControls lays out
 * the lines once from tour::kLines; Form_Load, called after construction, puts in the language,
 * the recordings and the button pictures and sets Timer1 going. A tick runs the action that kSteps
 * holds for m_step and moves on by one. Timer1's tag says whether the tour runs, m_cmdTag[0] what
 * the next click on the left button will do, and Cmd_Click changes the two together. Events may
 * run in the middle of a step, so a false result from letEventsRun or runStep means leaving at
 * once.
 */
#include "instructions.h"

#include "intro_program.h"
#include "kldi_resources.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kld::intro {

const QColor Instructions::kHeadingColour{14, 214, 89};
const QColor Instructions::kItemColour{0, 255, 0};
const QColor Instructions::kLitHeadingColour{255, 255, 0};
const QColor Instructions::kLitItemColour{255, 255, 255};

namespace {

// Startup, Start and Stop are tags of Timer1; Pause, Continue and Repeat are tags of the left
// button and name what its next click does.
const QString kStartup = QStringLiteral("Startup");
const QString kStart = QStringLiteral("Start");
const QString kStop = QStringLiteral("Stop");
const QString kPause = QStringLiteral("Pause");
const QString kContinue = QStringLiteral("Continue");
const QString kRepeat = QStringLiteral("Repeat");

constexpr int kStepInterval = 2000;
constexpr int kSkipInterval = 500;
constexpr int kContinueInterval = 1000;
constexpr int kRepeatInterval = 10;

// The screen's layout in pixels: two columns of lines under the title, the hint line, and the
// buttons at the lower corners (the default pointer place, 58 x 548, lies on the left one).
constexpr int kLeftColumn = 30;
constexpr int kRightColumn = 500;
// The columns meet without overlap: 30 + 470 = 500, and the right one ends at 970. An item starts
// 24 further in and is 446 wide, so both kinds of line end at the same edge.
constexpr int kColumnWidth = 470;
constexpr int kItemIndent = 24;
constexpr int kFirstLineTop = 84;
constexpr int kHeadingHeight = 40;
constexpr int kItemHeight = 36;
const QRect kTitlePlace(0, 14, 1000, 56);
const QRect kHintPlace(0, 470, 1000, 38);
const QRect kLeftButton(20, 516, 96, 56);
const QRect kRightButton(884, 516, 96, 56);

// The column each line stands in: the set-up on the left, the parts of the course on the right.
bool inLeftColumn(int number)
{
    return number <= 9;
}

// A line too long for its place is drawn smaller, so that no caption is cut.
void fitToWidth(QLabel *label)
{
    QFont font = label->font();
    // Works on fonts sized in pixels, as designFont makes them; pixelSize() is -1 for one sized in
    // points and the loop would not run. It stops at 8 pixels even if the text is still too wide.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

using forms::setTextColour;

} // namespace

Instructions::Instructions(bool english, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_english(english) // not in the task bar
{
    setObjectName(QStringLiteral("Instructions"));
    platform::setFormCaption(this, QString::fromLatin1(kFormCaption));
    setAttribute(Qt::WA_DeleteOnClose); // a close (Esc, the window manager) ends the program
    forms::registerForm(this);
    createControls();
}

Instructions::~Instructions() = default;

void Instructions::createControls()
{
    setFixedSize(forms::twips(0, 0, 15000, 9000).size());
    // Without tracking, Qt sends move events only while a mouse button is held, and the hint would
    // not follow the pointer.
    setMouseTracking(true);
    platform::centreOnScreen(this);
    try {
        m_background.loadFromData(platform::loadResource(QString::fromLatin1(res::TourBackground)));
    } catch (const platform::RuntimeError &) {
        // no background: the form's own colour
    }
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(20, 48, 74));
    setPalette(dark);

    LabKLD = forms::addLabel(this, QStringLiteral("LabKLD"), QString::fromUtf8(tour::kTitleEnglish), kTitlePlace);
    LabKLD->setFont(designFont(QStringLiteral("Lucida Calligraphy"), 24));
    LabKLD->setAlignment(Qt::AlignCenter);
    setTextColour(LabKLD, kItemColour);

    int leftTop = kFirstLineTop;
    int rightTop = kFirstLineTop;
    for (int number = 0; number < tour::kLineCount; ++number) {
        const tour::Line &line = tour::kLines[number];
        // A number without English text gets no label: its Lab entry stays nullptr and it takes no
        // room in the column.
        if (!line.english)
            continue;
        const int height = line.heading ? kHeadingHeight : kItemHeight;
        // A reference, so that the addition below moves the chosen column's own top. A heading at
        // 84 puts the next line at 124, and an item there puts the one after at 160.
        int &top = inLeftColumn(number) ? leftTop : rightTop;
        const int left = (inLeftColumn(number) ? kLeftColumn : kRightColumn) + (line.heading ? 0 : kItemIndent);
        const int width = kColumnWidth - (line.heading ? 0 : kItemIndent);
        addLine(number, QString::fromUtf8(line.english), QRect(left, top, width, height));
        top += height;
    }

    LabMain = forms::addLabel(this, QStringLiteral("LabMain"), {}, kHintPlace);
    LabMain->setFont(designFont(QStringLiteral("Arial Rounded MT Bold"), 18));
    LabMain->setAlignment(Qt::AlignCenter);
    setTextColour(LabMain, kItemColour);
    LabMain->hide();

    for (int index = 0; index < 2; ++index) {
        QLabel *button = forms::addLabel(this, forms::arrayName(QStringLiteral("Cmd"), index), {},
                                         index == 0 ? kLeftButton : kRightButton);
        button->setScaledContents(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMouseTracking(true);
        // eventFilter gets the buttons' moves and clicks, as a QLabel has no click signal.
        button->installEventFilter(this);
        button->hide();
        Cmd.at(index) = button;
    }

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::tick, this, &Instructions::Timer1_Timer);
}

QLabel *Instructions::addLine(int number, const QString &text, const QRect &place)
{
    QLabel *line = forms::addLabel(this, forms::arrayName(QStringLiteral("Lab"), number), {}, place);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(line, tour::kLines[number].heading ? kHeadingColour : kItemColour);
    Lab.at(number) = line;
    setLineText(number, text);
    return line;
}

void Instructions::setLineText(int number, const QString &text)
{
    QLabel *line = Lab.at(number);
    line->setText(text);
    // The design size is set afresh each time (27 pixels for a heading, 21 for an item), so a text
    // put in later is not left with the size an earlier one was shrunk to.
    line->setFont(tour::kLines[number].heading ? designFont(QStringLiteral("Lucida Sans"), 20.25)
                                               : designFont(QStringLiteral("Arial"), 15.75));
    fitToWidth(line);
}

void Instructions::setLineColour(int number, const QColor &colour)
{
    // Step numbers are passed in as line numbers, so a number outside the table or without a label
    // is let through without effect.
    if (number >= 0 && number < tour::kLineCount && Lab.at(number))
        setTextColour(Lab.at(number), colour);
}

void Instructions::Form_Load()
{
    LoadButtonPic(Cmd[0], QString::fromLatin1(res::PauseButton));
    m_cmdTag[0] = kPause;
    LoadButtonPic(Cmd[1], QString::fromLatin1(res::CloseButton));
    if (!m_english) {
        LabKLD->setText(QString::fromUtf8(tour::kTitleSpanish));
        for (int number = 0; number < tour::kLineCount; ++number) {
            if (Lab.at(number))
                setLineText(number, QString::fromUtf8(tour::kLines[number].spanish));
        }
    }
    for (int step = 0; step <= tour::kLastStep; ++step)
        m_recordings.at(step) = res::tourRecording(step, m_english);

    platform::showWithStyle(this);
    if (isVisible()) {
        raise();
        activateWindow();
    }
    m_step = 0;
    Timer1->setTag(kStartup);
    Timer1->setInterval(kRepeatInterval);
}

void Instructions::Timer1_Timer()
{
    const forms::Step running(this);
    const QString tag = Timer1->tag();
    if (tag == kStartup) {
        m_step = 0;
        Timer1->setTag(kStart);
        Timer1->setInterval(kSkipInterval);
        return;
    }
    // Steps 0 to kLastStep - 1 are run; after that, a tick only parks the pointer.
    if (tag == kStart && m_step < tour::kLastStep) {
        if (!forms::letEventsRun(this))
            return;
        if (tour::kSteps[m_step].action == tour::Action::Skip) {
            ++m_step;
            Timer1->setInterval(kSkipInterval);
            return;
        }
        if (!runStep())
            return;
        // Counted on even when the tour was paused while the step ran: a pause during step 4
        // leaves m_step at 5, and Continue goes on with step 5.
        ++m_step;
        if (m_step >= tour::kLastStep) {
            LoadButtonPic(Cmd[0], QString::fromLatin1(res::ResetButton));
            m_cmdTag[0] = kRepeat;
            if (m_hintButton == 0)
                Cmd_MouseMove(0); // the pointer rests on the button: its hint names the new action
        }
        // A pause taken while the step ran holds: the tour goes on only on Continue.
        if (Timer1->tag() == kStart)
            Timer1->setInterval(kStepInterval);
    }
    ParkMousePointer(this, QString::fromLatin1(kDefaultPlace));
}

bool Instructions::runStep()
{
    const tour::Step &step = tour::kSteps[m_step];
    const QString recording = m_recordings.at(m_step);
    switch (step.action) {
    // m_step serves as the line number too, so the tables must keep each such step at the index of
    // its line.
    case tour::Action::LightLine: {
        const bool heading = tour::kLines[m_step].heading;
        setLineColour(m_step, heading ? kLitHeadingColour : kLitItemColour);
        // Lets the new colour be painted before the recording starts.
        if (!forms::letEventsRun(this))
            return false;
        PlayWave(recording);
        break;
    }
    case tour::Action::RecordingOnly:
        PlayWave(recording);
        break;
    case tour::Action::LightLastLine:
        setLineColour(tour::kLastLine, kLitItemColour);
        break;
    case tour::Action::Skip:
    case tour::Action::End:
        break;
    }
    return !forms::shouldStop(this);
}

void Instructions::Cmd_Click(int index)
{
    if (index == 1) {
        closeTour();
        return;
    }
    if (index != 0)
        return;
    const QString tag = m_cmdTag[0];
    if (tag == kPause) {
        LoadButtonPic(Cmd[0], QString::fromLatin1(res::NextButton));
        m_cmdTag[0] = kContinue;
        Timer1->setTag(kStop);
        // Only the ticks to come are stopped; nothing here cuts off a recording that is playing.
        Timer1->setInterval(0);
    } else if (tag == kContinue) {
        LoadButtonPic(Cmd[0], QString::fromLatin1(res::PauseButton));
        m_cmdTag[0] = kPause;
        Timer1->setTag(kStart);
        Timer1->setInterval(kContinueInterval);
    } else if (tag == kRepeat) {
        LoadButtonPic(Cmd[0], QString::fromLatin1(res::PauseButton));
        m_cmdTag[0] = kPause;
        m_step = 0;
        for (int number = 0; number < tour::kLineCount; ++number)
            setLineColour(number, kItemColour);
        Timer1->setTag(kStartup);
        Timer1->setInterval(kRepeatInterval);
    }
    // The action has changed, so the hint is written again; Enter brings it up too, wherever the
    // pointer is.
    Cmd_MouseMove(0);
}

void Instructions::closeTour()
{
    try {
        platform::startProgram(platform::programPath(QString::fromLatin1(kMainProgram)),
                               {QString::fromLatin1(kShowSwitchboard)}, platform::WindowStyle::NormalFocus);
    } catch (const platform::RuntimeError &) {
        // the tour ends all the same
    }
    forms::unloadForm(this);
    forms::endProgram();
}

void Instructions::Cmd_MouseMove(int index)
{
    QString phrase;
    // Only the left button has a changing state; the other is looked up with an empty one. If no
    // row matches, the hint is just the opening and a full stop.
    const QString state = index == 0 ? m_cmdTag[0] : QString();
    for (const tour::Hint &hint : tour::kHints) {
        if (state == QLatin1String(hint.state))
            phrase = QString::fromUtf8(m_english ? hint.english : hint.spanish);
    }
    LabMain->setText(QString::fromUtf8(m_english ? tour::kHintOpeningEnglish : tour::kHintOpeningSpanish) + phrase
                     + QLatin1Char('.'));
    LabMain->show();
    m_hintButton = index;
}

void Instructions::Form_MouseMove()
{
    LabMain->clear();
    LabMain->hide();
    // Keeps Timer1_Timer from bringing the hint back when the tour ends.
    m_hintButton = -1;
}

// Both Return and the keypad's Enter press the left button. Esc ends the program without starting
// the main one, unlike the right button.
void Instructions::Form_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Cmd_Click(0);
    else if (key == Qt::Key_Escape)
        forms::endProgram();
}

void Instructions::LoadButtonPic(QLabel *control, const QString &name)
{
    if (!control)
        return;
    // The picture is read from the program's resources in memory; no file passes between.
    QPixmap picture;
    try {
        picture.loadFromData(platform::loadResource(name));
    } catch (const platform::RuntimeError &) {
        // a missing picture leaves the button without one
    }
    // An empty picture replaces the old one too, so no outdated action stays on the button. show()
    // is what first reveals the buttons, which createControls hides.
    control->setPixmap(picture);
    control->show();
}

void Instructions::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        Form_KeyDown(key);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Instructions::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool Instructions::eventFilter(QObject *watched, QEvent *event)
{
    for (int index = 0; index < int(Cmd.size()); ++index) {
        if (watched != Cmd.at(index))
            continue;
        if (event->type() == QEvent::MouseMove) {
            Cmd_MouseMove(index);
            return true; // not passed on to the form, whose own handler hides the hint
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Counts as a click only with the left button released over the label, so sliding off
            // before letting go cancels it.
            if (mouse->button() == Qt::LeftButton && Cmd.at(index)->rect().contains(mouse->position().toPoint())) {
                Cmd_Click(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Instructions::paintEvent(QPaintEvent *event)
{
    // Without a picture the dark palette fill set in createControls is the background; otherwise
    // the picture is stretched over the whole form.
    if (m_background.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_background);
}

} // namespace kld::intro
