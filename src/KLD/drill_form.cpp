// The drill form S1: its window and controls, loading and unloading, dragging, the pointer over the
// background, and how the toolkit's events reach the form's handlers.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "learner_code.h"
#include "pictures.h"
#include "platform/form_timer.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_drag.h"
#include "shared_state.h"
#include "system_services.h"
#include "user_prefs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

namespace kld {

using forms::twips;

// The drill content writes and reads these controls of the form.
class S1::ContentView : public DrillContentForm {
public:
    explicit ContentView(S1 &form) : m_form(form) {}

    QString caption(Label label) const override { return labelOf(label)->text(); }
    void setCaption(Label label, const QString &text) override { labelOf(label)->setText(text); }
    void setVisible(Label label, bool visible) override { labelOf(label)->setVisible(visible); }
    // An index outside the array is ignored, so the content may name a line that the form does not
    // have.
    void setInfinitiveCaption(int index, const QString &text) override
    {
        if (index >= 0 && index < int(m_form.Infinitive.size()))
            m_form.Infinitive[index]->setText(text);
    }
    void setInfinitiveVisible(int index, bool visible) override
    {
        if (index >= 0 && index < int(m_form.Infinitive.size()))
            m_form.Infinitive[index]->setVisible(visible);
    }
    // Read from the shared state at each call, so the content sees a new level as soon as the flow
    // stores it.
    int learnerCode() const override { return int(state().LearnerCode); }
    int drillLevel() const override { return state().DrillLevel; }
    void letEventsRun() override { forms::letEventsRun(&m_form); }

private:
    QLabel *labelOf(Label label) const
    {
        switch (label) {
        case Label::CurrentTense: return m_form.CurrentTense;
        case Label::Phase: return m_form.Phase;
        case Label::LabTense: return m_form.LabTense;
        case Label::T5: return m_form.T5;
        case Label::T1: return m_form.T1;
        }
        // Reached only by a value outside the enumeration. With no default case in the switch, a
        // compiler can warn when a new Label is left out.
        return m_form.T5;
    }

    // The form owns this view and must outlive it.
    S1 &m_form;
};

namespace {

// The layout's fonts: Arial and Calibri are drawn with their metric twins; a point is 20 twips.
QFont layoutFont(const char *family, double points, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    // The size is set in pixels from the same twips as the layout, so text and controls scale
    // together whatever the screen's dots per inch. With 15 twips to a pixel, 18 points are 360
    // twips, or 24 pixels.
    font.setPixelSize(qRound(points * 20.0 / forms::kTwipsPerPixel));
    font.setBold(bold);
    return font;
}

QFont arial(double points)
{
    return layoutFont("Liberation Sans", points);
}

QFont calibri(double points)
{
    return layoutFont("Carlito", points);
}

using forms::setTextColour;

QLabel *makeLabel(QWidget *form, const QString &name, const QRect &place, const QFont &font,
                  const QColor &colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    QLabel *label = forms::addLabel(form, name, {}, place);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColour(label, colour);
    return label;
}

// A pointer drawn from one of the program's pictures; the standard one when it is missing.
QCursor resourceCursor(const char *name)
{
    QPixmap picture;
    if (platform::hasResource(QString::fromLatin1(name)))
        picture.loadFromData(platform::loadResource(QString::fromLatin1(name)));
    // Also true when the data is there but cannot be read as a picture.
    if (picture.isNull())
        return QCursor(Qt::PointingHandCursor);
    // The picture is fitted into 32 by 32 pixels, and the point that counts as the pointer's
    // position lies 4 pixels in from its top left corner.
    return QCursor(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation), 4, 4);
}

// A picture button or icon: a disabled one looks as it does enabled (it only stops answering), so
// that the buttons do not flash grey while each sentence is set up.
class PictureLabel : public QLabel {
public:
    PictureLabel(QWidget *form, const QString &name, const QRect &place) : QLabel(form)
    {
        setObjectName(name);
        setGeometry(place);
        setScaledContents(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // QLabel greys the picture of a disabled label. Only that case is drawn here; an enabled
        // label, or one without a picture, is left to QLabel.
        if (isEnabled() || pixmap().isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        // Stretched over the whole contents, as the scaled contents of the enabled label are, so
        // the picture does not change size when the state changes.
        painter.drawPixmap(contentsRect(), pixmap());
    }
};

// All these measures are in twips. Rows stand 480 apart and are 420 high, which leaves a gap of
// 60.
constexpr int kHeaderRows[] = {945, 1425, 1905, 2385};   // tops of the four rows of headers
constexpr int kRowHeight = 420;
// The tables end at 3720 + 1665 = 5385, just above the T5 row at 5400. A taller table would run
// into the sentence.
constexpr int kTableTop = 3720;      // the conjugation tables, between the headers and the sentence
constexpr int kTableHeight = 1665;
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

} // namespace

// The view holds only a reference to the form, so it can be made before the controls. The controls
// must exist before connectEvents installs filters on them and before Form_Load writes to them.
S1::S1(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint), m_contentView(std::make_unique<ContentView>(*this))
{
    setObjectName(QStringLiteral("S1"));
    platform::setFormCaption(this, QStringLiteral("KLD"));
    forms::registerForm(this);
    m_drag = new forms::WindowDrag(this);
    createControls();
    connectEvents();
    Form_Load();
}

// ContentView is a complete type only in this file, so a smart pointer to it can be destroyed from
// here but not from the header.
S1::~S1() = default;

// --- Controls ------------------------------------------------------------------------------------

void S1::createControls()
{
    // The layout is 19800 by 11085 twips, and the places of the controls are given within it. The
    // size is fixed before the form is centred, which depends on it.
    setFixedSize(twips(0, 0, 19800, 11085).size());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(background);
    platform::centreOnScreen(this);

    // The picture fills the form, so the pointer over the background reaches this label and not
    // the form itself; dispatchMouse takes care of that. It is lowered to stay beneath the other
    // controls.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);
    FormPic->lower();

    // The order matters: createHiddenLabels also writes starting values into Level[1],
    // MaxLevelAllowed, PreviousScore and LabScore, which createHeaderArea makes.
    createHeaderArea();
    createWorkArea();
    createHiddenLabels();

    Timer1 = new platform::FormTimer(this);
    Timer2 = new platform::FormTimer(this);
    Timer3 = new platform::FormTimer(this);
}

void S1::createHeaderArea()
{
    const QFont headerFont = calibri(15.75);
    // The index is the header's place in LabHeader, not its place on screen: the top row holds 0
    // and 6, the second row 5 and 2. ShowHeaderLabels shows or hides the whole array.
    const auto header = [&](int index, const QRect &place, Qt::Alignment alignment) {
        LabHeader[index] = makeLabel(this, forms::arrayName(QStringLiteral("LabHeader"), index), place,
                                     headerFont, Qt::black, alignment);
    };
    const Qt::Alignment caption = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment value = Qt::AlignLeft | Qt::AlignVCenter;
    // Left: the highest tense, the user, the tense of the set and its mood.
    header(0, twips(240, kHeaderRows[0], 2640, kRowHeight), caption);
    header(6, twips(3000, kHeaderRows[0], 4200, kRowHeight), value);
    header(5, twips(240, kHeaderRows[1], 2640, kRowHeight), caption);
    header(1, twips(240, kHeaderRows[2], 2640, kRowHeight), caption);
    header(8, twips(3000, kHeaderRows[2], 4200, kRowHeight), value);
    header(9, twips(240, kHeaderRows[3], 2640, kRowHeight), caption);
    header(10, twips(3000, kHeaderRows[3], 4200, kRowHeight), value);
    // Right: the level of the set and the scores.
    header(2, twips(12600, kHeaderRows[1], 3900, kRowHeight), caption);
    // Sits between the level and the highest level allowed without a gap: the level ends at 16560
    // + 600 = 17160, and this header ends at 17160 + 450 = 17610, where MaxLevelAllowed starts.
    header(3, twips(17160, kHeaderRows[1], 450, kRowHeight), Qt::AlignCenter);
    header(4, twips(12600, kHeaderRows[2], 3900, kRowHeight), caption);
    header(7, twips(12600, kHeaderRows[3], 3900, kRowHeight), caption);
    for (int index : {6, 8, 10})
        setTextColour(LabHeader[index], QColor(0x80, 0x40, 0x00));

    UserName = makeLabel(this, QStringLiteral("UserName"), twips(3000, 1425, 4200, kRowHeight), headerFont, kBlue);
    const auto number = [&](const char *name, const QRect &place) {
        return makeLabel(this, QString::fromLatin1(name), place, headerFont, kBlue, value);
    };
    Level[1] = number("Level(1)", twips(16560, kHeaderRows[1], 600, kRowHeight));
    MaxLevelAllowed = number("MaxLevelAllowed", twips(17610, kHeaderRows[1], 750, kRowHeight));
    PreviousScore = number("PreviousScore", twips(16560, kHeaderRows[2], 1500, kRowHeight));
    LabScore = number("LabScore", twips(16560, kHeaderRows[3], 1500, kRowHeight));

    LabLanguage = makeLabel(this, QStringLiteral("LabLanguage"), twips(8460, 2595, 2880, 660), calibri(26.25),
                            QColor(0x20, 0x30, 0x60), Qt::AlignCenter);
}

void S1::createWorkArea()
{
    const QFont large = arial(18);
    // The boxes stand 2700 apart but are 2715 wide, so neighbours overlap by 15 twips and their
    // borders run together.
    const int boxLefts[] = {535, 3235, 5935, 8635, 11335, 14035, 16735};
    // Labels and boxes count from 1, and Word[i] stands directly below Z[i]. Code that searches
    // these arrays relies on index 0 not being a word.
    for (int i = 1; i <= 7; ++i) {
        Z[i] = makeLabel(this, forms::arrayName(QStringLiteral("Z"), i), twips(boxLefts[i - 1], 6015, 2715, 450),
                         large, QColor(0xFF, 0xFF, 0x00), Qt::AlignCenter);
        Z[i]->setStyleSheet(QStringLiteral("QLabel { background: #5C7885; border: 1px solid #1a1a1a; }"));
        Z[i]->hide();
        Word[i] = new QLineEdit(this);
        Word[i]->setObjectName(forms::arrayName(QStringLiteral("Word"), i));
        Word[i]->setGeometry(twips(boxLefts[i - 1], 6480, 2715, 555));
        Word[i]->setFont(large);
        Word[i]->hide();
    }
    // Tab follows the order of the words in the sentence.
    for (int i = 1; i < 7; ++i)
        setTabOrder(Word[i], Word[i + 1]);

    T5 = makeLabel(this, QStringLiteral("T5"), twips(3075, 5400, 12210, 405), large, kBlue);
    T1 = makeLabel(this, QStringLiteral("T1"), twips(3075, 7560, 12210, 405), large, kRed);
    T1->hide();

    // Infinitive holds unlike things under one index: the captions beside the sentence rows, the
    // two large braces (2 and 6) and the two conjugation tables (3 and 7). Each therefore brings
    // its own font, colour and alignment.
    const auto infinitive = [&](int index, const QRect &place, const QFont &font, const QColor &colour,
                                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        Infinitive[index] = makeLabel(this, forms::arrayName(QStringLiteral("Infinitive"), index), place, font,
                                      colour, alignment);
    };
    const QColor brown(0x80, 0x40, 0x00);
    infinitive(0, twips(585, 4410, 2295, 495), large, kRed, Qt::AlignRight | Qt::AlignVCenter);
    infinitive(1, twips(1530, 7560, 1470, 405), large, kBlue);
    infinitive(2, twips(2745, 3840, 555, 1455), arial(60), brown, Qt::AlignCenter);
    // The conjugation tables: their five lines beside the brace, from its top down.
    infinitive(3, twips(3330, kTableTop, 4020, kTableHeight), arial(11.25), Qt::black, Qt::AlignLeft | Qt::AlignTop);
    // The right side mirrors the left. Table 3 starts at 3330, after brace 2 ends at 3300; table 7
    // ends at 16980, before brace 6 starts at 17040.
    infinitive(4, twips(17535, 4410, 2295, 375), large, kRed);
    infinitive(5, twips(1530, 5400, 1470, 405), large, kRed);
    infinitive(6, twips(17040, 3840, 555, 1455), arial(60), brown, Qt::AlignCenter);
    infinitive(7, twips(12960, kTableTop, 4020, kTableHeight), arial(11.25), QColor(0x00, 0x00, 0x80),
               Qt::AlignRight | Qt::AlignTop);
    Infinitive[0]->setContentsMargins(0, 0, 6, 0);   // clear of the brace beside it
    Infinitive[1]->hide();
    Infinitive[2]->setText(QStringLiteral("{"));
    Infinitive[6]->setText(QStringLiteral("}"));

    // This number is more than display: NextDrillStep and LoadSentence read the current sentence
    // back from it, so changing its text changes where the drill goes on.
    SortOrder = makeLabel(this, QStringLiteral("SortOrder"), twips(9150, 4260, 1500, 1000), arial(48), kBlue,
                          Qt::AlignCenter);
    SortOrder->setText(QStringLiteral("1"));

    LabMain = makeLabel(this, QStringLiteral("LabMain"), twips(720, 8720, 18720, 600), calibri(20.25), kBlue,
                        Qt::AlignCenter);
    // A label does not paint its own background by default; without this the white set below would
    // not show.
    LabMain->setAutoFillBackground(true);
    QPalette white = LabMain->palette();
    white.setColor(QPalette::Window, Qt::white);
    LabMain->setPalette(white);

    // Speaker[0] stands beside the T5 row and Speaker[1] beside the T1 row.
    const QRect speakers[] = {twips(520, 5280, 690, 600), twips(520, 7440, 690, 600)};
    // In order of index: bottom left, bottom right, bottom centre and top right.
    const QRect buttons[] = {twips(480, 9360, 870, 870), twips(18285, 9375, 870, 870), twips(9645, 9375, 870, 870),
                             twips(18480, 480, 870, 870)};
    for (int i = 0; i < 2; ++i)
        Speaker[i] = new PictureLabel(this, forms::arrayName(QStringLiteral("Speaker"), i), speakers[i]);
    for (int i = 0; i < 4; ++i)
        BtnRestart[i] = new PictureLabel(this, forms::arrayName(QStringLiteral("BtnRestart"), i), buttons[i]);
}

// These labels are never meant to be seen. They hold the form's values as text, which numberOf and
// truthOf read back, and the second argument is the value that stays when the learner's row cannot
// be read.
void S1::createHiddenLabels()
{
    const auto hidden = [this](const char *name, const char *design) {
        QLabel *label = forms::addLabel(this, QString::fromLatin1(name), QString::fromLatin1(design));
        label->hide();
        return label;
    };
    // Phase 1 is practice, with the answers shown; StartTestPhase sets it to 2.
    Phase = hidden("Phase", "1");
    Level[0] = hidden("Level(0)", "0");
    Level[1]->setText(QStringLiteral("0"));
    CurrentTense = hidden("CurrentTense", "0");
    LabTense = hidden("LabTense", "LabTense");
    MaxTenseDone = hidden("MaxTenseDone", "0");
    MaxTenseAllowed = hidden("MaxTenseAllowed", "0");
    MaxLevelAllowed->setText(QStringLiteral("0"));
    REZMaxScorePossible = hidden("REZMaxScorePossible", "0");
    PreviousScore->setText(QStringLiteral("0"));
    LabScore->setText(QStringLiteral("0"));
    // Counts as false in truthOf until FinishSet writes True or False here.
    GrammarFinished = hidden("GrammarFinished", "0");
    UserID = hidden("UserID", "0");
    MaxLevel = hidden("MaxLevel", "0");
    ShowTenses = hidden("ShowTenses", "1");
    AutoShutDown = hidden("AutoShutDown", "0");
    IsAdmin = hidden("IsAdmin", "0");
}

void S1::connectEvents()
{
    connect(Timer1, &platform::FormTimer::tick, this, &S1::Timer1_Timer);
    connect(Timer2, &platform::FormTimer::tick, this, &S1::Timer2_Timer);
    connect(Timer3, &platform::FormTimer::tick, this, &S1::Timer3_Timer);

    // The filter lets the form see keys, input method text and focus before the box does.
    for (int i = 1; i <= 7; ++i)
        Word[i]->installEventFilter(this);
    const QCursor pen = resourceCursor(res::PenPointer);
    const QCursor speaker = resourceCursor(res::Speaker);
    // The controls whose pointer events go through dispatchMouse. One left out here would never
    // reach its click or move handler.
    QList<QLabel *> tracked{FormPic, T1, T5};
    for (int i = 1; i <= 7; ++i) {
        Z[i]->setCursor(speaker);
        tracked << Z[i];
    }
    for (QLabel *label : Infinitive)
        tracked << label;
    for (QLabel *label : Speaker)
        tracked << label;
    for (QLabel *label : BtnRestart)
        tracked << label;
    for (QLabel *label : tracked) {
        // Without tracking, Qt reports moves only while a button is held down.
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    for (QWidget *label : std::initializer_list<QWidget *>{Infinitive[0], Infinitive[1], Infinitive[4],
                                                           Infinitive[5], T1, T5, Speaker[0], Speaker[1]})
        label->setCursor(pen);
    setMouseTracking(true);
}

// --- Loading and unloading -----------------------------------------------------------------------

void S1::Form_Load()
{
    auto &s = state();
    const forms::Step step(this);
    // DrillContent and DrillServices exist from here until Form_Unload resets them. The flow takes
    // a null DrillContent as the sign to stop.
    DrillContent = std::make_unique<REZ>(*m_contentView);
    DrillServices = std::make_unique<System>();
    Phase->setText(QStringLiteral("1"));
    SetSpeakerVisible(false);
    UsysPrefsInfoGet(this);
    try {
        UserInfoToForm(this, QStringLiteral("Startup"));
    } catch (const platform::RuntimeError &) {
        // A row that cannot be read leaves the design values in the hidden labels.
    }
    SetLanguageFlags();
    // The language shown is the one of the learner read just now.
    if (const QString name = LearnerLanguageDisplayName(s.LearnerCode); !name.isEmpty())
        s.LearnerLanguageName = name;
    // Taken once at loading, so finishing the course later in this session does not change it.
    // Timer2_Timer uses it to leave out the opening prompts.
    FinishedAtStart = IsGrammarFinished(this);
    if (!IsEnglishInterface()) {
        for (int i = 0; i <= 8; ++i)
            LabHeader[i]->setText(drill::loadingHeaderCaption(i));
    }
    LoadPicToControl(BtnRestart[1], QString::fromLatin1(res::ShutdownButton));
    // Needs the learner's row, which UserInfoToForm has put into the labels by now; otherwise it
    // takes the design value 0.
    s.TensesDone = numberOf(MaxTenseDone);
    ShowConversationPicture(1);
    for (QLabel *speaker : Speaker)
        LoadPicToControl(speaker, QString::fromLatin1(res::Speaker));
    SetSpeakerVisible(false);
    LoadPicToControl(BtnRestart[0], QString::fromLatin1(res::ListenButton));
    LoadPicToControl(BtnRestart[2], QString::fromLatin1(res::InfoButton));
    // Depends on the language studied, which is why SetDrillButtons leaves this button out.
    BtnRestart[2]->setVisible(s.IsSpanishStudied);
    Tag.clear();
    show();
    raise();
    activateWindow();
    // The first step runs from a timer tick, not from here: Form_Load is called by the
    // constructor, and a step lets events run, which should wait until the form is fully made and
    // shown.
    Timer1->setTag(QStringLiteral("Startup"));
    Timer1->setInterval(10);
}

void S1::Form_Unload()
{
    // closeEvent comes here too, so a call made while the form is already unloading must do
    // nothing.
    if (forms::isUnloading(this))
        return;
    if (QWidget *pages = forms::loadedForm(QStringLiteral("Diacriticals")))
        forms::unloadForm(pages);
    // Stopped before the content goes, so that no tick starts another stage on a form that has
    // none.
    for (platform::FormTimer *timer : {Timer1, Timer2, Timer3})
        timer->setInterval(0);
    // A step that is still running while events are let through finds this null and returns at its
    // next test.
    DrillContent.reset();
    DrillServices.reset();
    state().MessageText.clear();
    // Shown before this form goes, so that a window stays up in between; by default Qt ends the
    // application when its last window is closed.
    if (QWidget *logon = forms::loadedForm(QStringLiteral("Logon")))
        logon->show();
    forms::unloadForm(this);
}

void S1::closeEvent(QCloseEvent *event)
{
    // A close from any side, such as the one in levelFinished, thus gets the same clean-up.
    Form_Unload();
    QWidget::closeEvent(event);
}

// --- The pointer over the form -------------------------------------------------------------------

void S1::ClearAnswerUnderline()
{
    for (int i = 1; i <= 7; ++i) {
        QFont font = Z[i]->font();
        // This runs on every move of the pointer, so the font is set only where it really changes,
        // which spares the labels needless layout and painting.
        if (font.underline()) {
            font.setUnderline(false);
            Z[i]->setFont(font);
        }
    }
}

void S1::Form_MouseMove()
{
    ClearAnswerUnderline();
    // isHidden asks about the box's own setting, not whether it can be seen at the moment. A first
    // box that is not hidden means a sentence is being answered.
    if (!Word[1]->isHidden())
        ShowTypingHelp();
    else if (truthOf(GrammarFinished))
        LabMain->clear();
}

// As Form_MouseMove, but the message line keeps its text when the course is finished.
void S1::FormPic_MouseMove()
{
    ClearAnswerUnderline();
    if (!Word[1]->isHidden())
        ShowTypingHelp();
}

void S1::mouseMoveEvent(QMouseEvent *event)
{
    const forms::Step step(this);
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

// Scaled down for a small screen, the conjugation tables keep letters that can be read; their five
// lines still fit.
void S1::showEvent(QShowEvent *event)
{
    for (int index : {3, 7}) {
        QFont font = Infinitive[index]->font();
        // The pixel size is -1 for a font set in points, and such a font is left alone. Larger
        // fonts are not reduced, and showing the form again changes nothing more.
        if (font.pixelSize() > 0 && font.pixelSize() < kTableMinimumPixels) {
            font.setPixelSize(kTableMinimumPixels);
            Infinitive[index]->setFont(font);
        }
    }
    QWidget::showEvent(event);
}

// A press on the form's surface (or its background picture) drags the window.
void S1::mousePressEvent(QMouseEvent *event)
{
    m_drag->begin(event);
    QWidget::mousePressEvent(event);
}

// Button 2 is left out on purpose: Form_Load decides whether it is shown, and ShowGrammarFinished
// disables it.
void S1::SetDrillButtons(bool enabled, bool visible)
{
    for (int index : {0, 1, 3}) {
        BtnRestart[index]->setEnabled(enabled);
        BtnRestart[index]->setVisible(visible);
    }
}

// A true argument only permits the speakers: the first also needs the practice phase, the second a
// second language. False hides both.
void S1::SetSpeakerVisible(bool show)
{
    Speaker[0]->setVisible(show && isPractice());
    Speaker[1]->setVisible(show && state().IsSecondLanguage);
}

// --- Small helpers -------------------------------------------------------------------------------

int S1::numberOf(const QLabel *label)
{
    // A null label, empty text or text that is not a whole number gives 0; " 3 " gives 3. Callers
    // cannot tell a bad text from a real 0.
    return label ? label->text().trimmed().toInt() : 0;
}

// True in any case of letters counts as true, and so does any number but 0, such as 1 or -1.
// False, 0, empty text and a null label count as false.
bool S1::truthOf(const QLabel *label)
{
    if (!label)
        return false;
    const QString text = label->text().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

bool S1::isPractice() const
{
    return numberOf(Phase) == 1;
}

// Events that run here may close the form or start other handlers. When it returns false, the
// caller has to return without going on with its step.
bool S1::yield()
{
    return forms::letEventsRun(this);
}

// Gives null for an index outside 1 to 7, which focusBox and setBoxColour take as nothing to do.
QLineEdit *S1::box(int index) const
{
    return index >= 1 && index <= 7 ? Word[index] : nullptr;
}

// Only a shown, enabled box takes the focus; Qt would otherwise give it the focus later.
void S1::focusBox(int index)
{
    QLineEdit *target = box(index);
    // EnableWordFields calls this after disabling the boxes as well, and then it has no effect.
    if (target && !target->isHidden() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
}

void S1::setBoxColour(int index, const QColor &colour)
{
    QLineEdit *target = box(index);
    if (!target)
        return;
    QPalette palette = target->palette();
    // Base is the palette's role for the background of a text field; the text colour stays as it
    // is.
    palette.setColor(QPalette::Base, colour);
    target->setPalette(palette);
}

int S1::wordIndexOf(const QObject *object) const
{
    for (int i = 1; i <= 7; ++i) {
        if (Word[i] == object)
            return i;
    }
    // 0 means not a word box. eventFilter tests the result as a condition, which works only
    // because the boxes count from 1.
    return 0;
}

QString S1::messageBoxText(const QString &english, const QString &spanish) const
{
    return IsEnglishInterface() ? english : spanish;
}

// --- Events --------------------------------------------------------------------------------------

bool S1::eventFilter(QObject *watched, QEvent *event)
{
    if (const int word = wordIndexOf(watched)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The handler's answer decides whether the key goes further: true keeps it from the
            // box, false lets the box type it.
            return handleWordKey(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            return handleInputMethod(static_cast<QInputMethodEvent *>(event));
        case QEvent::FocusIn: {
            const forms::Step step(this);
            Word_GotFocus(word);
            // False, so that the box itself still handles getting the focus.
            return false;
        }
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return dispatchMouse(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Clicks (a release over the control) and pointer moves of the form's labels and pictures.
bool S1::dispatchMouse(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (watched == FormPic && event->type() == QEvent::MouseButtonPress) {
        // The picture covers the form, so a press on it is handed over here to start the drag.
        // Returning true keeps the same press from being delivered a second time.
        mousePressEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    // A disabled control does not answer: the form beneath it sees the pointer (the help line, a
    // press that drags the window).
    if (!widget->isEnabled())
        return false;
    // Handled here, never passed on to the form (which would take a press for a drag and a move for
    // one over the background).
    const bool move = event->type() == QEvent::MouseMove;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Qt sends the release to the control where the press began, even when the pointer has left
    // it. Checking the position lets the learner cancel a click by moving off before letting go.
    const bool click = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton
        && widget->rect().contains(mouse->position().toPoint());
    // A press, or a release that is no click, ends here without a handler.
    if (!move && !click)
        return true;
    const forms::Step step(this);
    // Finds the control by its address in one of the arrays; -1 means it is not in that one, and
    // the chain below tries the next.
    const auto indexIn = [watched](const auto &array) -> int {
        for (int i = 0; i < int(array.size()); ++i) {
            if (array[i] == watched)
                return i;
        }
        return -1;
    };
    if (watched == FormPic) {
        FormPic_MouseMove();
    } else if (watched == T1) {
        move ? T1_MouseMove() : T1_Click();
    } else if (watched == T5) {
        // Accepted from 1 on, as createWorkArea fills no label at index 0, while the other arrays
        // start at 0.
        move ? T5_MouseMove() : T5_Click();
    } else if (const int z = indexIn(Z); z >= 1) {
        move ? Z_MouseMove(z) : Z_Click(z);
    } else if (const int i = indexIn(Infinitive); i >= 0) {
        move ? Infinitive_MouseMove(i) : Infinitive_Click(i);
    } else if (const int sp = indexIn(Speaker); sp >= 0) {
        move ? Speaker_MouseMove(sp) : Speaker_Click(sp);
    } else if (const int b = indexIn(BtnRestart); b >= 0) {
        move ? BtnRestart_MouseMove(b) : BtnRestart_Click(b);
    }
    return true;
}

} // namespace kld
