// The alphabet form: its controls, its loading, and the letter-by-letter presentation.
#include "alphabet_form.h"

#include "alphabet_layout.h"
#include "alphabet_main.h"
#include "alphabet_state.h"
#include "alphabet_texts.h"
#include "klda_resources.h"
#include "kldaf_resources.h"
#include "letter_label.h"
#include "platform/resources.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "speech.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace kld::alphabet {

namespace lay = layout;

namespace {

// These words serve as state of two kinds. Startup, Pause, Go and Done are values of m_mainState,
// named after what the main button offers: under Pause the letters are running, under Go they are
// held. ShowPic and Done are also tags of Timer1, naming its next step, and Startup is Timer2's
// first tag.
const QString kStartup = QStringLiteral("Startup");
const QString kPause = QStringLiteral("Pause");
const QString kGo = QStringLiteral("Go");
const QString kDone = QStringLiteral("Done");
const QString kAll = QStringLiteral("All");
const QString kShowPic = QStringLiteral("ShowPic");

// m_currentCode holds two kinds of number: character codes from 'A' (65) to 'Z' (90), and strip
// positions 27 to 29 for CH, LL and Ñ. 26 stands for Z when the count is about to cross from the
// first kind to the second.
constexpr int kLastLetterCode = 'Z';
constexpr int kExtraLetters = 3;      // CH, LL, Ñ after Z
constexpr int kStripSize = 26 + kExtraLetters;

// The colours as the form stores them, &H00BBGGRR.
constexpr QRgb fromBgr(quint32 bgr)
{
    // The lowest byte is red and the highest blue, the reverse of QRgb. 0x0040C0 gives red 0xC0,
    // green 0x40 and blue 0; 0xFF0000 is pure blue.
    return qRgb(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// The strip's colours of A to Z: one palette for the English alphabet's learners (codes 1 and 4),
// one for the others.
constexpr quint32 kPaletteEnglish[26] = {
    0x404040, 0x0040C0, 0x000080, 0x0080FF, 0xFF0000, 0x000080, 0x008000, 0x75C4DB, 0x877A69,
    0x000000, 0x4B94C9, 0xFF0000, 0x404080, 0xFFFF00, 0xA26A81, 0x0080FF, 0x877A69, 0x000000,
    0x000080, 0x008000, 0x000080, 0xFFFF00, 0x808080, 0xFF00FF, 0x008000, 0x000000};
// Both palettes are indexed by strip position less one, so their order must stay A to Z.
constexpr quint32 kPaletteOther[26] = {
    0x000000, 0xA26A81, 0x75C4DB, 0x0000FF, 0x0080FF, 0xFF0000, 0x008000, 0x404080, 0x0000FF,
    0x00C000, 0x4B94C9, 0x0080FF, 0xC00000, 0x75C4DB, 0x0080FF, 0x0040C0, 0x0000FF, 0x000000,
    0x000080, 0x008000, 0x800080, 0xFFFF00, 0x808080, 0xFF00FF, 0x008000, 0x000000};
constexpr quint32 kExtraColours[kExtraLetters] = {0xFF00FF, 0x0080FF, 0xFF0000};

using forms::arial;

using forms::calibri;

using forms::setTextColour;

QRect place(const lay::Box &box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

// The point of strip letter n (1 to 26) on the ring: A at the top, then clockwise, evenly spaced.
QPoint ringPoint(int n)
{
    // Screen y grows downwards, so starting at minus a quarter turn puts A at the top and a
    // growing angle runs clockwise. Letter 14 (N) is 13/26 of a turn on, at the bottom. Dividing
    // by 26 rather than 27 keeps Z from landing on A.
    const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * (n - 1) / 26.0;
    return QPoint(int(std::lround(lay::kRingCentreX + lay::kRingRadiusX * std::cos(angle))),
                  int(std::lround(lay::kRingCentreY + lay::kRingRadiusY * std::sin(angle))));
}

} // namespace

// Qt::Window keeps the form a window of its own even when it is given a parent.
Alphabet::Alphabet(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Alphabet"));
    // Found by other programs from the moment it is made: a second start can never slip through.
    platform::setFormCaption(this, QString::fromLatin1(texts::RunningCaption));
    forms::registerForm(this);
    // The size has to be fixed before createControls, which takes rect() for the background
    // picture, and before the form is centred.
    setFixedSize(lay::kFormWidth, lay::kFormHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(fromBgr(0xE0E0E0)));
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    platform::centreOnScreen(this);
    createControls();
    connectTimers();
    loadPointers();
}

Alphabet::~Alphabet() = default;

void Alphabet::createControls()
{
    // Made first, so that the controls created after it are stacked above the background.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);

    // The strip counts from 1, so a letter's index is its place in the alphabet: 1 to 26 for A to
    // Z, then 27 to 29 for the extra letters. Other methods here use the index as that number.
    for (int i = 1; i <= kStripSize; ++i) {
        auto *letter = new LetterLabel(this);
        letter->setObjectName(forms::arrayName(QStringLiteral("LabSource"), i));
        if (i <= 26) {
            letter->setText(QString(QChar(u'A' + (i - 1))));
            letter->setFont(arial(26.25, true));
            // The ring gives the middle of the letter, so half its size is taken off to get the
            // top left corner.
            const QPoint at = ringPoint(i);
            letter->setGeometry(at.x() - lay::kStripLetterSize / 2, at.y() - lay::kStripLetterSize / 2,
                                lay::kStripLetterSize, lay::kStripLetterSize);
        } else {
            static const char16_t *const extra[kExtraLetters] = {u"CH", u"LL", u"Ñ"};
            letter->setText(QString::fromUtf16(extra[i - 27]));
            letter->setFont(calibri(33.75, true));
            // The extra letters have one fixed colour each and get it here. The colours of A to Z
            // depend on the learner and wait for Form_Load.
            letter->setForeColor(QColor::fromRgb(fromBgr(kExtraColours[i - 27])));
            letter->setGeometry(lay::kExtraLeft, lay::kExtraTops[i - 27], lay::kExtraWidth, lay::kExtraHeight);
        }
        letter->hide();
        LabSource[i] = letter;
    }
    const char *headings[2] = {texts::ExtraHeading, texts::ConsonantsHeading};
    for (int i = 0; i < 2; ++i) {
        // Heading 0 keeps this text; heading 1 is given its language later, in
        // ShowConsonantsLabel.
        LabConsonants[i] = forms::addLabel(this, forms::arrayName(QStringLiteral("LabConsonants"), i),
                                           QString::fromLatin1(headings[i]), place(lay::kConsonantHeadings[i]));
        LabConsonants[i]->setFont(arial(12, true));
        setTextColour(LabConsonants[i], Qt::red);
        LabConsonants[i]->hide();
    }

    LabMain = new LetterLabel(this);
    LabMain->setObjectName(QStringLiteral("LabMain"));
    LabMain->setFont(arial(21.75));
    LabMain->setGeometry(place(lay::kWord));
    LabMain->hide();

    Pic = forms::addLabel(this, QStringLiteral("Pic"), {}, place(lay::kPicture));
    Pic->setScaledContents(true);
    Pic->hide();

    LabTranslate = forms::addLabel(this, QStringLiteral("LabTranslate"), QString::fromLatin1(texts::TranslateCaption),
                                   place(lay::kTranslation));
    LabTranslate->setFont(arial(21.75));
    LabTranslate->setAlignment(Qt::AlignCenter);
    setTextColour(LabTranslate, QColor::fromRgb(fromBgr(0xFF0000)));
    LabTranslate->hide();

    Lab1 = new LetterLabel(this);
    Lab1->setObjectName(QStringLiteral("Lab1"));
    Lab1->setFont(arial(72, true));
    // The size is fixed here because ShowAbcTitle works out the label's place from it.
    Lab1->resize(260, 150);
    Lab1->hide();

    static const char *const abc[3] = {"A", "B", "C"};
    static const QColor abcColours[3] = {QColor(230, 0, 0), QColor(0, 0, 230), QColor(0, 160, 0)};
    for (int i = 0; i < 3; ++i) {
        ABC[i] = new LetterLabel(this);
        ABC[i]->setObjectName(forms::arrayName(QStringLiteral("ABC"), i));
        ABC[i]->setFont(arial(60, true));
        ABC[i]->setText(QString::fromLatin1(abc[i]));
        ABC[i]->setForeColor(abcColours[i]);
        // ShowAbcTitle lays the three letters out from their widths and heights, so the labels
        // must fit their text before then.
        ABC[i]->adjustSize();
        ABC[i]->hide();
    }

    for (int i = 0; i < 3; ++i) {
        Lab[i] = forms::addLabel(this, forms::arrayName(QStringLiteral("Lab"), i), {}, place(lay::kButtons[i]));
        Lab[i]->setScaledContents(true);
        // The buttons stay disabled while the strip appears; the "PrintABC" step of Timer2 makes
        // them usable.
        Lab[i]->setEnabled(false);
        Lab[i]->hide();
    }

    LabPrompt = forms::addLabel(this, QStringLiteral("LabPrompt"), {}, place(lay::kPrompt));
    LabPrompt->setFont(arial(14, true));
    LabPrompt->setAlignment(Qt::AlignCenter);
    setTextColour(LabPrompt, Qt::red);
    LabPrompt->hide();

    UserName = forms::addLabel(this, QStringLiteral("UserName"), {}, place(lay::kUserName));
    UserName->setFont(arial(14, true));
    setTextColour(UserName, Qt::white);

    // The loop writes through the addresses of the members, so the four labels exist only after it
    // and are named below. They are hidden and carry text rather than show it: presentLetter puts
    // the current letter in LabLtr, and doneStep empties CurrChar.
    for (QLabel **hidden : {&UserID, &LabLangPref, &LabLtr, &CurrChar}) {
        *hidden = forms::addLabel(this, {});
        (*hidden)->hide();
    }
    UserID->setObjectName(QStringLiteral("UserID"));
    LabLangPref->setObjectName(QStringLiteral("LabLangPref"));
    LabLtr->setObjectName(QStringLiteral("LabLtr"));
    CurrChar->setObjectName(QStringLiteral("CurrChar"));

    // The controls that answer the mouse.
    QList<QWidget *> mouseControls{FormPic, LabMain, Pic, LabTranslate, Lab[0], Lab[1], Lab[2]};
    for (int i = 1; i <= kStripSize; ++i)
        mouseControls << LabSource[i];
    // Without mouse tracking a widget reports moves only while a button is held. The filter lets
    // the form see these controls' events before they do.
    for (QWidget *control : mouseControls) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

void Alphabet::connectTimers()
{
    // The timers work in turn. Timer2 brings up the strip and ends by clicking the main button,
    // which starts Timer3; Timer3 hides the strip and then starts Timer1, which presents the
    // letters. A timer's tag names its next step, and interval 0 stops it.
    Timer1 = new platform::FormTimer(this);
    Timer2 = new platform::FormTimer(this);
    Timer3 = new platform::FormTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer1, &platform::FormTimer::tick, this,
            [this] { speech::runOutsideWaits(Timer1, [this] { Timer1_Timer(); }); });
    connect(Timer2, &platform::FormTimer::tick, this,
            [this] { speech::runOutsideWaits(Timer2, [this] { Timer2_Timer(); }); });
    connect(Timer3, &platform::FormTimer::tick, this,
            [this] { speech::runOutsideWaits(Timer3, [this] { Timer3_Timer(); }); });
}

// The pointers over the word, the strip, the translation and the picture: the pen points with its
// tip, the face with its middle. A missing icon leaves the usual pointer.
void Alphabet::loadPointers()
{
    // The hot spot is given as a fraction of the icon's size: for an icon 32 pixels wide, 0.06
    // gives pixel 1 and 0.5 gives pixel 16. An icon that exists but cannot be decoded counts as
    // missing.
    const auto cursor = [](const char *name, double hotX, double hotY) -> std::optional<QCursor> {
        QPixmap icon;
        const QString resource = QString::fromLatin1(name);
        if (!platform::hasResource(resource) || !icon.loadFromData(platform::loadResource(resource)))
            return std::nullopt;
        return QCursor(icon, int(icon.width() * hotX), int(icon.height() * hotY));
    };
    m_pen = cursor(klda::res::PenPointer, 0.06, 0.06);
    m_happyFace = cursor(klda::res::HappyFacePointer, 0.5, 0.5);
}

// Returns true only when the start-up has been handed to Timer2. On false no timer has been
// started here, and the caller has no presentation to wait for.
bool Alphabet::Form_Load()
{
    const forms::Step step(this);
    AlphabetState &s = state();
    Tag = kStartup;
    const LearnerRead learner = LoadUserPreferences(*this);
    if (learner != LearnerRead::Found) {
        // Without a learner there is no alphabet to present: say so (or what kept the learner from
        // being read), and back to the logon.
        if (learner == LearnerRead::NoLearner)
            s.MessageText = QString::fromUtf8(texts::NoLearner);
        ShowMBox();
        ReturnToMainProgram(this);
        return false;
    }
    // Read after LoadUserPreferences. Codes 2 and 3 get the extra letters, their headings and the
    // Spanish caption on the translation button; codes 1 and 4 get A to Z alone. The language of
    // the waiting line is split differently: English for codes below 3, Spanish from 3 on.
    const long code = s.LearnerCode;
    platform::setCourseTitleSpanish(spanishTexts(code));
    PointMouseAt(this, 8);
    m_promptPrefix.clear();
    SetLearnerFlags(*this);
    if (!LoadAlphabetChart())
        return false;

    const quint32 *palette = code == 1 || code == 4 ? kPaletteEnglish : kPaletteOther;
    for (int i = 1; i <= 26; ++i)
        LabSource[i]->setForeColor(QColor::fromRgb(fromBgr(palette[i - 1])));
    if (code == 2 || code == 3)
        LabTranslate->setText(QString::fromLatin1(texts::TranslateCaptionSpanish));
    ShowConsonantsLabel();

    ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonPause));
    ShowResourcePicture(Lab[1], QString::fromLatin1(klda::res::ButtonClose));
    ShowResourcePicture(Lab[2], QString::fromLatin1(klda::res::ButtonHelp));
    // Timer2 starts the run by itself only if this state still stands when the title has been
    // shown.
    SetMainButtonState(kStartup);

    LabPrompt->setText(QString::fromUtf8(code < 3 ? texts::PleaseWait.english : texts::PleaseWait.spanish));
    LabPrompt->show();
    // Gives the waiting line a chance to be painted. The program may be ended while events run, so
    // that is checked before the timer is started.
    forms::letEventsRun(this);
    if (forms::programEnded())
        return false;
    Timer2->setTag(kStartup);
    Timer2->setInterval(100);
    return true;
}

// Keeps the member and the button's "Tag" property in step. The decisions in this file read the
// member, so the state should be changed through here and not by setting the property.
void Alphabet::SetMainButtonState(const QString &word)
{
    m_mainState = word;
    Lab[0]->setProperty("Tag", word);
}

void Alphabet::ShowConsonantsLabel()
{
    const long code = state().LearnerCode;
    const bool shown = code == 2 || code == 3;
    if (shown)
        LabConsonants[1]->setText(
            QString::fromLatin1(code == 2 ? texts::ConsonantsHeading : texts::ConsonantsHeadingSpanish));
    LabConsonants[0]->setVisible(shown);
    LabConsonants[1]->setVisible(shown);
}

// --- Start-up: the strip appears letter by letter, then the title and the welcome -------------------

void Alphabet::Timer2_Timer()
{
    const forms::Step step(this);
    // Stops the timer first, so a step that does not set an interval again is the last one, and
    // the long spoken steps below do not tick meanwhile.
    Timer2->setInterval(0);
    const QString tag = Timer2->tag();
    const long code = state().LearnerCode;
    if (tag == kStartup) {
        platform::setFormCaption(this, QString::fromLatin1(texts::RunningCaption));
        m_stripCounter = 0;
        Timer2->setTag(QStringLiteral("ShowChars"));
        Timer2->setInterval(1);
    } else if (tag == QLatin1String("ShowChars")) {
        // One letter a tick: the counter goes up before it is used, so the ticks show 1 to 26, and
        // the tick after Z moves on to the title.
        if (m_stripCounter < 26) {
            LabSource[++m_stripCounter]->show();
            Timer2->setInterval(1);
            return;
        }
        Timer2->setTag(QStringLiteral("PrintABC"));
        Timer2->setInterval(100);
        if (code == 2 || code == 3)
            ShowExtraLetters(true);
    } else if (tag == QLatin1String("PrintABC")) {
        // Only a learner who has not started the run early (Enter or Space) sees the title, hears
        // the welcome and has the run started here; otherwise the buttons just become usable.
        if (m_mainState == kStartup)
            ShowAbcTitle();
        // Asked again because ShowAbcTitle lets events run, during which the learner may have
        // started the run or the form may be closing.
        if (m_mainState != kStartup || step.shouldStop()) {
            for (QLabel *button : Lab)
                button->setEnabled(true);
            return;
        }
        SpeakPrompt(QString::fromLatin1(kldaf::res::WelcomeToAlphabet),
                    QString::fromLatin1(kldaf::res::WelcomeToAlphabetSpanish));
        Lab[1]->setEnabled(true);
        Lab[2]->setEnabled(true);
        // The run may have been started during the welcome. The state would then be Pause, and the
        // click below would pause that run instead of starting one.
        if (!forms::letEventsRun(this) || m_mainState != kStartup)
            return;
        Lab_Click(0);
        PointMouseAt(this, 0);
    }
    // Any other word ("RestartZZTimer" among them): the timer stays stopped.
}

// --- A run: the strip is hidden from its last letter back to A, then the letters follow -------------

void Alphabet::startRun()
{
    // Must be read before SetMainButtonState overwrites the state below. Done means a run has
    // already been completed, and Timer3 then says a different opening prompt.
    m_repeatRun = m_mainState == kDone;
    LabPrompt->hide();
    Timer3->setTag(QStringLiteral("Start"));
    Timer3->setInterval(100);
    ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonPause));
    LabTranslate->hide();
    Lab[2]->hide();
    SetMainButtonState(kPause);
}

void Alphabet::Timer3_Timer()
{
    const forms::Step step(this);
    const QString tag = Timer3->tag();
    if (tag == QLatin1String("Start")) {
        if (m_repeatRun)
            SpeakPrompt(QString::fromLatin1(kldaf::res::LetsStart), QString::fromLatin1(kldaf::res::LetsStartSpanish));
        else
            SpeakPrompt(QString::fromLatin1(kldaf::res::OkLets), QString::fromLatin1(kldaf::res::OkLetsSpanish));
        const long code = state().LearnerCode;
        // One past the last letter to hide, since "HideChars" counts down before the letter is
        // hidden: 27 begins with Z, 30 with Ñ.
        m_hideIndex = code == 1 || code == 4 ? 27 : 30;
        Timer3->setTag(QStringLiteral("HideChars"));
        Timer3->setInterval(100);
    } else if (tag == QLatin1String("HideChars")) {
        // "HideChars" picks the letter and "HideChars2" hides it, 10 ms and 100 ms apart, so 26
        // letters take about 2.9 s. When the index has come down to 1, A is already hidden and the
        // speaking follows after a second.
        if (m_hideIndex > 1) {
            --m_hideIndex;
            Timer3->setInterval(10);
            Timer3->setTag(QStringLiteral("HideChars2"));
        } else {
            Timer3->setTag(QStringLiteral("StartSpeaking"));
            Timer3->setInterval(1000);
        }
    } else if (tag == QLatin1String("HideChars2")) {
        LabSource[m_hideIndex]->hide();
        Timer3->setInterval(100);
        Timer3->setTag(QStringLiteral("HideChars"));
    } else if (tag == QLatin1String("StartSpeaking")) {
        Timer3->setInterval(0);
        // An empty tag means "next letter", so Timer1's first tick presents A when m_currentCode
        // is 0.
        Timer1->setTag({});
        Timer1->setInterval(5);
    }
}

// --- The letters: each shown and said, 2 s, the "ShowPic" step, 2 s, the next ----------------------

void Alphabet::Timer1_Timer()
{
    const forms::Step step(this);
    if (m_mainState == kGo) {
        Timer1->setInterval(0); // paused: the step waits for Next, its Tag kept
        return;
    }
    const QString tag = Timer1->tag();
    if (tag.isEmpty())
        nextLetterStep();
    else if (tag == kShowPic)
        showPicStep();
    else if (tag == kDone)
        doneStep();
}

// The last letter of the alphabet was presented and its "ShowPic" step skipped (Next pressed in its
// first 2 s): the run is over.
bool Alphabet::lastLetterPresented() const
{
    // With 26 letters the run ends at code 90. With 29 it ends at position 29, and code 90 only
    // means that Z was shown and the extra letters are still to come.
    return state().flags.EnglishStudied ? m_currentCode >= kLastLetterCode : m_currentCode == kStripSize;
}

// Moves m_currentCode and m_stripPosition on by one letter and presents it. The end of the
// alphabet is tested first, because after Next this step can come without the "ShowPic" step that
// would have noticed it.
void Alphabet::nextLetterStep()
{
    // Set before the branches so that it holds for the letter's first 2 s; doneStep and the last
    // branch below set it back to 0.
    Timer1->setInterval(2000);
    const bool english = state().flags.EnglishStudied;
    if (lastLetterPresented()) {
        doneStep();
        return;
    }
    if (!english && m_currentCode == kLastLetterCode) {
        // The next tick runs showPicStep, which finds "Z" still in Lab1, keeps 26 and clears the
        // tag. The tick after that comes back here, counts 26 up to 27 and presents CH.
        m_currentCode = 26; // Z's skipped "ShowPic" step: on to CH
        Timer1->setTag(kShowPic);
        return;
    }
    if (m_currentCode == 0) {
        m_currentCode = 'A';
        m_stripPosition = 1;
    } else if (m_currentCode < kLastLetterCode) {
        // Covers both kinds of number, as positions 26 to 28 are also below 90: 'A' (65) becomes
        // 'B' (66) at position 2, and 27 (CH) becomes 28 (LL).
        ++m_currentCode;
        ++m_stripPosition;
    } else {
        Timer1->setInterval(0);
        return;
    }
    // From 27 to 29 the code is a strip position and not a character, so the text comes from the
    // strip and the position is set to the code itself.
    if (m_currentCode >= 27 && m_currentCode <= kStripSize) {
        Lab1->setText(LabSource[m_currentCode]->text());
        m_stripPosition = m_currentCode;
    } else {
        Lab1->setText(QString(QChar(m_currentCode)));
    }
    // The position is used as an index into LabSource, so one outside the strip must not get
    // further.
    if (m_stripPosition < 1 || m_stripPosition > kStripSize)
        return;
    presentLetter(m_stripPosition);
}

void Alphabet::presentLetter(int position)
{
    // The large letter takes its colour from the strip, so the two match under either palette.
    m_letterColour = LabSource[position]->foreColor();
    Lab1->setForeColor(m_letterColour);
    Lab1->show();
    m_letterText = Lab1->text();
    LabLtr->setText(m_letterText);
    // showPicStep does nothing in another mode, so this must be set for the run to go on after
    // this letter.
    m_presentationMode = kAll;
    // Timer3 hid the strip before the run; it fills up again letter by letter as the letters are
    // presented.
    LabSource[position]->show();
    LabSource[position]->setEnabled(true);
    m_lastCodePresented = m_currentCode;
    LabTranslate->hide();
    HideAbcTitle();
    ShowLetter(kAll);
}

void Alphabet::showPicStep()
{
    // In another mode the step leaves the tag and the code as they are, so the run does not move
    // on.
    if (m_presentationMode != kAll)
        return;
    const QString letter = Lab1->text();
    if (state().flags.EnglishStudied) {
        if (letter == QLatin1String("Z")) {
            // The interval is left alone, so the last letter keeps its time on screen and doneStep
            // comes with the next tick.
            Timer1->setTag(kDone);
            return;
        }
    } else {
        // Z is where the count changes from character codes to strip positions: 26 here lets
        // nextLetterStep count on to 27, which is CH. CH and LL set the value they already have.
        if (letter == QLatin1String("Z"))
            m_currentCode = 26;
        else if (letter == QLatin1String("CH"))
            m_currentCode = 27;
        else if (letter == QLatin1String("LL"))
            m_currentCode = 28;
        else if (letter == QStringLiteral("Ñ")) {
            Timer1->setTag(kDone);
            return;
        }
    }
    Timer1->setTag({});
    ShowButtonPrompt(0);
}

// Ends a run and makes the form ready for another: the state Done turns the next click on the main
// button into a repeat run, and the code 0 makes that run begin at A.
void Alphabet::doneStep()
{
    SpeakPrompt(QString::fromLatin1(kldaf::res::LastLetter), QString::fromLatin1(kldaf::res::LastLetterSpanish));
    ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonNext));
    SetMainButtonState(kDone);
    Lab[1]->setEnabled(true);
    Lab[2]->setEnabled(true);
    if (!forms::letEventsRun(this))
        return;
    // Covers the whole strip, including extra letters that are hidden for learners of the
    // 26-letter alphabet.
    for (int i = 1; i <= kStripSize; ++i)
        LabSource[i]->setEnabled(true);
    m_currentCode = 0;
    Timer1->setInterval(0);
    CurrChar->clear();
    Lab[2]->show();
    if (state().flags.ShowTranslations)
        LabTranslate->show();
    PointMouseAt(this, 0);
    // The pointer already rested on the main button, so no move over it tells the learner what it
    // does now: the line would still say "to pause".
    Lab_MouseMove(0);
}

// --- The main button ---------------------------------------------------------------------------------

void Alphabet::Lab_Click(int index)
{
    // Buttons 1 and 2 leave the form and start the help. Button 0 acts by m_mainState: Startup or
    // Done starts a run, Pause holds it, Go resumes it. The picture on the button is changed along
    // with the state.
    const forms::Step step(this);
    Tag = QStringLiteral("Restart");
    if (index == 1) {
        ReturnToMainProgram(this);
        return;
    }
    if (index == 2) {
        RunHelpTour();
        return;
    }
    if (index != 0)
        return;
    if (m_mainState == kStartup || m_mainState == kDone) {
        startRun();
    } else if (m_mainState == kPause) {
        // Timer1 is not stopped here: its next tick sees Go and stops itself, so a letter being
        // presented is not cut off by this click.
        SetMainButtonState(kGo);
        ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonNext));
        ShowButtonPrompt(0);
        if (state().flags.ShowTranslations)
            LabTranslate->show();
        for (int i = 1; i <= 2; ++i) {
            Lab[i]->setEnabled(true);
            Lab[i]->show();
        }
    } else if (m_mainState == kGo) {
        ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonPause));
        SetMainButtonState(kPause);
        LabTranslate->hide();
        if (!forms::letEventsRun(this))
            return;
        Pic->hide();
        Lab[1]->setEnabled(false);
        Lab[2]->setEnabled(false);
        if (!forms::letEventsRun(this))
            return;
        // Drops whatever step was waiting and goes straight to the next letter. If the "ShowPic"
        // step of Z or Ñ is dropped this way, nextLetterStep makes up for it.
        Timer1->setTag({});
        Timer1->setInterval(100);
    }
}

// --- The title ---------------------------------------------------------------------------------------

void Alphabet::ShowAbcTitle()
{
    const int w = width();
    const int h = height();
    Lab1->move(int((w - Lab1->width()) * 0.51), int((h - Lab1->height()) * 0.47));
    for (QWidget *control : std::initializer_list<QWidget *>{Lab1, LabMain, LabTranslate, Pic})
        control->hide();
    if (!forms::letEventsRun(this))
        return;
    // The row of B and C starts at A's bottom edge less 40 scaled pixels. With a form 800 high,
    // letters 100 high and scale 1, A is at 280 and the row at 280 + 100 - 40 = 340.
    const int row = int((h - ABC[1]->height()) * 0.4) + ABC[0]->height() - int(40 * platform::formScale(this));
    ABC[0]->move(int((w - ABC[0]->width()) * 0.51), int((h - ABC[0]->height()) * 0.4));
    ABC[1]->move(int(w * 0.5 - ABC[1]->width() * 0.75), row);
    // C is placed from B's left edge, so B must be moved first. In a form 1000 wide with B 60
    // wide, B goes to 500 - 45 = 455 and C to 500.
    ABC[2]->move(int(1.1 * ABC[1]->x()), row);
    for (LetterLabel *letter : ABC) {
        letter->show();
        // Lets the letter be painted before its click is played, and gives up the title if the
        // form must not go on.
        if (!forms::letEventsRun(this))
            return;
        PlayWave(QString::fromLatin1(klda::res::Clicker));
    }
    if (!forms::letEventsRun(this))
        return;
    // Reached only when the whole title has been shown; the early returns above leave the main
    // button disabled.
    Lab[0]->setEnabled(true);
}

void Alphabet::HideAbcTitle()
{
    for (LetterLabel *letter : ABC)
        letter->hide();
    // Lets the letters disappear from the screen before presentLetter goes on to ShowLetter.
    forms::letEventsRun(this);
}

} // namespace kld::alphabet
