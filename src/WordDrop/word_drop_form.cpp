// The game form: its controls, its loading and unloading, the timer's state machine, the level
// flow, the learner's progress, the picture buttons and the Esc question.
#include "word_drop_form.h"

#include "conns.h"
#include "form_ops.h"
#include "kldwd_resources.h"
#include "picture_box.h"
#include "players.h"
#include "system.h"
#include "texts.h"
#include "utilities.h"
#include "word_drag.h"
#include "word_drop_state.h"
#include "zz_timer.h"

#include "platform/form_timer.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace kld::worddrop {

using platform::RuntimeError;

namespace {

constexpr QColor kBackColour{0x69, 0x7a, 0x87};
constexpr QColor kYellow{0xff, 0xff, 0x00};
constexpr QColor kGreen{0x00, 0xff, 0x00};

// The state words of Timer1.
const QString kStartup = QStringLiteral("Startup");
// Startup hands over to Startup1 after one second, so the splash stays up that long before
// BeginLevel runs.
const QString kStartup1 = QStringLiteral("Startup1");
const QString kSpeakFirstWord = QStringLiteral("SpeakFirstWord");
const QString kWordDropped = QStringLiteral("WordDropped");
const QString kLevelFinished = QStringLiteral("LevelFinished");
// Used in two places: as Timer1's tag for the closing wait, and as the form's own Tag once the
// highest level is done.
const QString kMaxLevelDone = QStringLiteral("MAX LEVEL DONE");
const QString kLoadzzTimer = QStringLiteral("LoadzzTimer");
const QString kRestartTimer = QStringLiteral("RestartTimer");
const QString kAfterHelp = QStringLiteral("After Help");

// Where the picture buttons stand (twips) and which picture each shows.
struct ButtonPlace {
    int left;
    int top;
};
// The index is the Cmd index that Cmd_Click switches on: 0 previous level, 1 previous menu, 2 next
// level, 3 help. Buttons are 780 twips wide, so button 0 ends at 480 + 780 = 1260 and button 2
// starts 60 twips to its right.
constexpr ButtonPlace kButtonPlaces[] = {{480, 7920}, {13875, 7920}, {1320, 7920}, {13875, 360}};

using forms::arial;

using forms::setTextColour;

QString resourceName(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The controls must exist before Form_Load, which reads and writes the hidden labels and arms
// Timer1. Construction ends with the splash prepared; the game itself moves on with the timer's
// ticks.
WordDrop::WordDrop(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WordDrop"));
    platform::setFormCaption(this, QStringLiteral("KLDAPP"));
    forms::registerForm(this);
    forms::leaveOnWindowClose(this, [this] { Cmd_Click(1); });   // as Previous Menu
    createControls();
    Form_Load();
}

// Unload does its work once, so it does nothing here when Esc has already run it.
WordDrop::~WordDrop()
{
    Unload();
}

// --- Controls ------------------------------------------------------------------------------------

void WordDrop::createControls()
{
    setFixedSize(forms::twips(0, 0, 15120, 9105).size());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    platform::centreOnScreen(this);

    Logo = forms::addLabel(this, QStringLiteral("Logo"), {}, forms::twips(120, 120, 1455, 1125));
    Logo->setScaledContents(true);
    Logo->hide();

    Pic = new PictureBox(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(forms::twips(5925, 3060, 3045, 2715));
    Pic->setMouseTracking(true);
    Pic->installEventFilter(this);

    // Clockwise from the top centre, entry 0 being LabSource(1). Labels on the right keep their
    // right edge and those on the left their left edge, so a longer word grows inwards: the second
    // label always ends at 9900 + 1530 = 11430 twips.
    static constexpr struct {
        int left, top, height;
        Qt::Alignment alignment;
    } ring[] = {
        {6735, 645, 360, Qt::AlignHCenter},  {9900, 1560, 360, Qt::AlignRight}, {11445, 3180, 360, Qt::AlignRight},
        {11565, 4965, 480, Qt::AlignRight},  {10095, 6615, 360, Qt::AlignRight}, {6735, 7680, 360, Qt::AlignHCenter},
        {3255, 6615, 360, Qt::AlignLeft},    {1920, 4965, 360, Qt::AlignLeft},   {1920, 3180, 360, Qt::AlignLeft},
        {3525, 1560, 360, Qt::AlignLeft},
    };
    // LabSource is numbered from 1 and its slot 0 stays null, so loops over the labels must start
    // at 1.
    for (int i = 1; i <= 10; ++i) {
        const auto &place = ring[i - 1];
        QLabel *label = forms::addLabel(this, forms::arrayName(QStringLiteral("LabSource"), i),
                                        QStringLiteral("Word Drop"),
                                        forms::twips(place.left, place.top, 1530, place.height));
        label->setFont(arial(15.75));
        label->setAlignment(place.alignment | Qt::AlignVCenter);
        // placeWordLabel reads "anchor" and "design" back each time it sizes the label. The design
        // place has to be taken here, before a word changes the geometry, or later widths would be
        // measured from an already moved label.
        label->setProperty("anchor", int(place.alignment));
        label->setProperty("design", label->geometry());
        // Without mouse tracking Qt reports moves only while a button is held, and the form's
        // event filter would miss plain hovering.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->hide();
        LabSource[i] = label;
    }

    for (int i = 0; i < 4; ++i) {
        Cmd[i] = forms::addLabel(this, forms::arrayName(QStringLiteral("Cmd"), i), {},
                                 forms::twips(kButtonPlaces[i].left, kButtonPlaces[i].top, 780, 780));
        Cmd[i]->setScaledContents(true);
        Cmd[i]->setCursor(Qt::PointingHandCursor);
        Cmd[i]->setMouseTracking(true);
        Cmd[i]->installEventFilter(this);
        Cmd[i]->hide();
    }

    // The header: "Level" n on the left, "Word" k "of" 10 on the right.
    Lab[1] = forms::addLabel(this, QStringLiteral("Lab(1)"), QStringLiteral("Level"), forms::twips(495, 1350, 1000, 345));
    Lab[0] = forms::addLabel(this, QStringLiteral("Lab(0)"), QStringLiteral("0"), forms::twips(1560, 1350, 600, 345));
    Lab[2] = forms::addLabel(this, QStringLiteral("Lab(2)"), QStringLiteral("Word"), forms::twips(11955, 1350, 1400, 345));
    SortOrder = forms::addLabel(this, QStringLiteral("SortOrder"), QStringLiteral("0"), forms::twips(13410, 1350, 330, 345));
    Lab[3] = forms::addLabel(this, QStringLiteral("Lab(3)"), QStringLiteral("of"), forms::twips(13740, 1350, 285, 345));
    MaxSortOrder = forms::addLabel(this, QStringLiteral("MaxSortOrder"), QStringLiteral("10"), forms::twips(14025, 1350, 400, 345));
    for (QLabel *label : {Lab[0], Lab[1], Lab[2], Lab[3], SortOrder, MaxSortOrder}) {
        label->setFont(arial(14.25, true));
        setTextColour(label, label == Lab[0] || label == SortOrder || label == MaxSortOrder ? kYellow : kGreen);
        label->hide();
    }

    Language = forms::addLabel(this, QStringLiteral("Language"), QStringLiteral("Language"), forms::twips(6735, 90, 1530, 375));
    Language->setFont(arial(15.75, true));
    setTextColour(Language, kYellow);
    Language->hide();

    LabTranslation = forms::addLabel(this, QStringLiteral("LabTranslation"), {}, forms::twips(7170, 5775, 1, 345));
    LabTranslation->setFont(arial(14.25));
    LabTranslation->setAlignment(Qt::AlignCenter);
    setTextColour(LabTranslation, Qt::white);
    LabTranslation->setMouseTracking(true);
    LabTranslation->installEventFilter(this);
    LabTranslation->hide();

    Label2 = forms::addLabel(this, QStringLiteral("Label2(0)"), {}, forms::twips(495, 8700, 6735, 225));
    Label2->setFont(arial(9, true));
    setTextColour(Label2, Qt::white);
    Label2->hide();

    // The decoration is part of the bare form for the pointer.
    for (QLabel *label : {Logo, Lab[0], Lab[1], Lab[2], Lab[3], SortOrder, MaxSortOrder, Language, Label2})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // These labels are storage, never shown here. The starting texts matter until the learner's
    // values are read: labelNumber gives 0 for "0" as well as for a word such as "PictureColor",
    // which means no idle monitor, English captions and the Black theme.
    const auto hidden = [this](const char *name, const char *text) {
        QLabel *label = forms::addLabel(this, QString::fromLatin1(name), QString::fromLatin1(text));
        label->hide();
        return label;
    };
    StartLevel = hidden("StartLevel", "0");
    MaxWordDropLevel = hidden("MaxWordDropLevel", "0");
    LabMain = hidden("LabMain", "LabMain");
    PicFileName = hidden("PicFileName", "");
    PicName = hidden("PicName", "");
    SoundFileName = hidden("SoundFileName", "");
    LabInstance = hidden("LabInstance", "0");
    UserName = hidden("UserName", "Username");
    UserID = hidden("UserID", "0");
    AutoShutDown = hidden("AutoShutDown", "0");
    PictureColor = hidden("PictureColor", "PictureColor");
    LabLangPref = hidden("LabLangPref", "0");
    IdleMinutes = hidden("IdleMinutes", "0");
    WordDropLevelFinished = hidden("WordDropLevelFinished", "0");

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::tick, this, &WordDrop::Timer1_Timer);

    m_drag = std::make_unique<WordDrag>(this);
    // The pointer picture is optional: if the resource cannot be loaded, the pixmap stays null and
    // the form still opens.
    try {
        m_speakerPointer.loadFromData(platform::loadResource(resourceName(res::SpeakerPointer)));
    } catch (const RuntimeError &) {
    }
}

void WordDrop::setBackdrop(const QPixmap &picture)
{
    // The picture is kept at exactly the form's size, stretched if need be, because paintEvent
    // copies a rectangle of it to the same rectangle of the form without scaling.
    m_backdrop = picture.size() == size() ? picture
                                          : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void WordDrop::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Until a backdrop has been set, the area is filled with the plain form colour.
    if (m_backdrop.isNull())
        painter.fillRect(area, kBackColour);
    else
        painter.drawPixmap(area, m_backdrop, area);
}

int WordDrop::labelNumber(const QLabel *label) const
{
    // The number at the start of the text, as the labels are read; 0 for none.
    const QString text = label->text().trimmed();
    // Takes an optional sign and the digits after it, and ignores the rest: "12 words" gives 12,
    // "-3" gives -3. An empty text, a lone sign, a word or a number too large for an int gives 0,
    // since toInt then fails.
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.left(end).toInt();
}

bool WordDrop::idleMonitorOn() const
{
    return labelNumber(AutoShutDown) > 0;
}

template <typename F>
void WordDrop::skipFailure(F &&statement)
{
    // Whatever the statement had not yet done when the error came stays undone, and the caller
    // goes on with its next line. Errors of other types still pass through.
    try {
        statement();
    } catch (const RuntimeError &) {
    }
}

// --- Loading and unloading -----------------------------------------------------------------------

void WordDrop::Form_Load()
{
    MoveMousePointer(nullptr, 0, 0);
    try {
        // The learner's values are read first, because the start level, the theme and the level
        // flags below depend on the labels they are kept in. The load stops as soon as the program
        // is found to have ended.
        ReadLocalPreferences(this);
        if (forms::programEnded())
            return;
        ReadUserInfo(this, QStringLiteral("Users"), kStartup);
        if (forms::programEnded())
            return;

        // The highest complete level: the highest with exactly ten words.
        data::Recordset rs;
        // Sorted downwards, so the first row is the answer: with ten words in levels 1 and 2 and
        // nine in level 3, it is 2. With no complete level the label keeps its earlier text.
        rs.Open(QStringLiteral("SELECT Level FROM WordDrop GROUP BY Level HAVING COUNT(ID) = 10 "
                               "ORDER BY Level DESC"),
                GetConn());
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            MaxWordDropLevel->setText(rs.value(QStringLiteral("Level")).toString());
        }
        rs.Close();
        // A start above the highest complete level would load an empty level.
        const int highest = labelNumber(MaxWordDropLevel);
        // A stored start of 8 with 5 as the highest level becomes 5. When no level is complete,
        // highest is 0 and the start is left alone.
        if (highest > 0 && labelNumber(StartLevel) > highest)
            StartLevel->setText(QString::number(highest));

        ShowBackdrop(0);
        // While Tag is "Startup", RefreshWordLabels leaves the word labels hidden; BeginLevel
        // clears it.
        Tag = kStartup;
        ReadLevelLabels();
        SetLearnerFlags(this);
        m_system = std::make_unique<System>();
        // The timer is armed last, when the labels, the level numbers and m_system are ready for
        // the first tick.
        Timer1->setTag(kStartup);
        Timer1->setInterval(100);
    } catch (const RuntimeError &e) {
        // An error while loading is final: it is shown and the program ends. If the program was
        // ending anyway, nothing is shown.
        if (!forms::programEnded()) {
            ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 16);
            forms::endProgram();
        }
    }
}

void WordDrop::Unload()
{
    if (m_unloaded)
        return;
    // Set before the rest, so a second call, such as the destructor's after Esc, returns at once.
    m_unloaded = true;
    // The timer goes first, so that no further state step starts while the drag, the player and
    // the monitor are taken down. PlayPrompt and SayLevel test m_system because it is null from
    // here on.
    Timer1->setInterval(0);
    if (m_drag)
        m_drag->cancel();
    m_system.reset();
    StopIdleMonitor();
}

// Turns the two labels into the numbers the flow works with. Every level below the start counts as
// done: a start level of 4 gives LastLevelDone 3, so levels 1 to 3 can be passed with Next Level
// and are not saved again when replayed.
void WordDrop::ReadLevelLabels()
{
    auto &game = state();
    game.LevelToPlay = labelNumber(StartLevel);
    HighestLevel = labelNumber(MaxWordDropLevel);
    game.LastLevelDone = game.LevelToPlay - 1;
    Lab[0]->setText(QString::number(game.LevelToPlay));
}

// --- The timer ------------------------------------------------------------------------------------

void WordDrop::Timer1_Timer()
{
    if (WaitScope::active()) {
        // Due while the game waits on a player: the step runs once the wait is over.
        Timer1->setInterval(20);
        return;
    }
    const forms::Step step(this);
    auto &game = state();
    const bool helpShown = UserFlag(QStringLiteral("Get"), QStringLiteral("WordDropHelpShown"));
    // Every tick works as a single shot: the timer is switched off and the state's step arms it
    // again if another state follows. During play nothing is armed, and the game rests until
    // something sets a new tag. The tag is copied because the steps change it.
    Timer1->setInterval(0);
    const QString tag = Timer1->tag();
    if (tag == kStartup) {
        SortOrder->setText(QStringLiteral("1"));
        SetButtonCaptions();
        if (!forms::letEventsRun(this))
            return;
        Timer1->setTag(kStartup1);
        Timer1->setInterval(1000);
    } else if (tag == kStartup1) {
        BeginLevel(false);
    } else if (tag == kSpeakFirstWord) {
        SpeakFirstWord(helpShown);
    } else if (tag == kWordDropped) {
        EndOfWord();
    } else if (tag == kLevelFinished) {
        LevelFinished();
    } else if (tag == kMaxLevelDone) {
        // Reached 2 seconds after LevelFinished and followed by another 30, after which the idle
        // monitor is asked to quit the game.
        Timer1->setTag(kLoadzzTimer);
        Timer1->setInterval(30000);
    } else if (tag == kLoadzzTimer) {
        ControlIdleMonitor(QStringLiteral("Quit"));
    } else if (tag == kRestartTimer) {
        // The second half of ControlIdleMonitor's "stoptimer" command: two seconds after the
        // picture came back, the status returns to "start" and the monitor counts from the
        // beginning.
        game.IdleStatus = QStringLiteral("start");
        if (idleMonitorOn()) {
            ZzTimer *monitor = forms::loadForm<ZzTimer>(QStringLiteral("zzTimer"), this);
            if (!forms::isUnloading(monitor))
                monitor->restart();
        }
    } else if (tag == kAfterHelp) {
        // Undoes what the Help button did: words bright, buttons enabled. Enabling all four does
        // not open a level out of range, as Cmd_Click checks the range itself.
        SetWordColors(true);
        for (QLabel *button : Cmd)
            button->setEnabled(true);
    }
}

// --- The level flow -------------------------------------------------------------------------------

void WordDrop::BeginLevel(bool quick)
{
    // Used for the first level and for the level buttons. Callers must have set LevelToPlay, which
    // LoadLevelWords reads. The quick form leaves out the spoken prompt and waits 250 ms instead
    // of 2500 before the first word.
    ShowTranslationLabel(false);
    Tag.clear();
    LabTranslation->clear();
    SortOrder->setText(QStringLiteral("1"));
    LoadLevelWords();
    int delay = 250;
    if (!quick) {
        PlayPrompt(resourceName(res::OkLets), resourceName(res::OkLetsSpanish));
        delay = 2500;
    }
    Timer1->setTag(kSpeakFirstWord);
    Timer1->setInterval(delay);
}

void WordDrop::LoadLevelWords()
{
    auto &game = state();
    // The level on the screen, kept apart from LevelToPlay, which SaveLevelProgress moves on to
    // the next level while this one is still showing.
    LoadedLevel = game.LevelToPlay;
    // Row slots 1 to 10 in the order the data file gives the rows; only the first ten count.
    std::array<QString, 11> english, other, pictures;
    try {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM WordDrop WHERE Level = ?"), GetConn(), {game.LevelToPlay});
        // An empty level is raised as an error so that it is reported by the same handler as a
        // failed read.
        if (rs.RecordCount() == 0)
            throw RuntimeError(platform::err::NoCurrentRecord);
        rs.MoveFirst();
        // With fewer than ten rows the remaining slots stay empty strings.
        for (int n = 1; !rs.Eof() && n <= 10; rs.MoveNext(), ++n) {
            english[n] = rs.value(QStringLiteral("English")).toString().toLower();
            other[n] = rs.value(QStringLiteral("OtherLanguage")).toString().toLower();
            pictures[n] = rs.value(QStringLiteral("PicFileName")).toString().toLower();
        }
    } catch (const RuntimeError &e) {
        // Overflow and subscript errors pass without a message. After any error the level still
        // goes on with the rows read so far.
        if (e.number() != platform::err::Overflow && e.number() != platform::err::SubscriptOutOfRange)
            ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 0);
    }
    Order.pick(game.Clock().second());
    for (int position = 1; position <= 10; ++position) {
        // One slot serves all three arrays, which keeps a word, its translation and its picture
        // together: if the first entry of the order is 7, position 1 takes everything from row 7.
        // Slots must lie within 1 to 10.
        const int slot = Order.WordOrder()[position - 1];
        EnglishWords[position] = english[slot];
        OtherWords[position] = other[slot];
        PictureFiles[position] = pictures[slot];
    }
}

void WordDrop::SpeakFirstWord(bool helpShown)
{
    // A failure in the spoken level number must not keep the level from starting.
    skipFailure([this] { SayLevel(); });
    for (QLabel *label : {Lab[0], Lab[1], Lab[2], Lab[3], SortOrder, MaxSortOrder})
        label->show();
    // Gives picture names such as "BtnHelp_Black" or "BtnHelp_Gray".
    const QString ending = QLatin1Char('_') + theme();
    SetWordColors(true);
    skipFailure([this] { ShowBackdrop(1); });
    // On level 1 there is no previous level, so the button gets the BtnNo picture;
    // UpdateLevelButtons disables it below.
    ShowResourcePicture(Cmd[0], (labelNumber(Lab[0]) <= 1 ? QStringLiteral("BtnNo") : QStringLiteral("BtnPrevLevel")) + ending);
    ShowResourcePicture(Cmd[1], QStringLiteral("BtnPrevMenu") + ending);
    Cmd[1]->setEnabled(true);
    ShowResourcePicture(Cmd[2], QStringLiteral("BtnNextLevel") + ending);
    ShowResourcePicture(Cmd[3], QStringLiteral("BtnHelp") + ending);
    Cmd[3]->setEnabled(true);
    if (forms::shouldStop(this))
        return;
    // The introduction comes at the first word of level 1 and is then marked as shown in the
    // learner's row. helpShown was read at the start of this tick, before the mark.
    if (labelNumber(SortOrder) == 1 && labelNumber(Lab[0]) == 1 && !helpShown) {
        PlayPrompt(resourceName(res::Intro), resourceName(res::IntroSpanish));
        UserFlag(QStringLiteral("Set"), QStringLiteral("WordDropHelpShown"));
        m_system->PlayWave(resourceName(res::Pause45));
    }
    // Next Level can appear before the first word when the level was done earlier, for example on
    // level 2 with LastLevelDone at 4.
    UpdateLevelButtons(QStringLiteral("ShowNextLevelButton"));
    GetNextWord();
    if (forms::shouldStop(this))
        return;
    // The empty command loads the monitor if it is switched on and not yet loaded; a loaded one is
    // left as it is.
    ControlIdleMonitor(QString());
}

void WordDrop::EndOfWord()
{
    PicName->clear();
    if (labelNumber(SortOrder) < 10) {
        // Raised before GetNextWord, which presents the word at this position. After the ninth
        // word it becomes 10; after the tenth the code below closes the level.
        SortOrder->setText(QString::number(labelNumber(SortOrder) + 1));
        GetNextWord();
        if (!forms::shouldStop(this))
            ControlIdleMonitor(QString());
        return;
    }
    StopIdleMonitor();
    ShowNamedPic(this, resourceName(res::ThumbUp));
    // A replayed level does not change the progress: with LastLevelDone at 4, finishing level 2
    // saves nothing and finishing level 5 does. The comparison must come first, because saving can
    // set Lab(0) to the next level.
    if (labelNumber(Lab[0]) > state().LastLevelDone)
        SaveLevelProgress();
    PlayPrompt(resourceName(res::WellDone), resourceName(res::WellDoneSpanish));
    ShowTranslationLabel(false);
    // Written after the prompt, since PlayPrompt leaves "Ready" in LabMain.
    LabMain->setText(QStringLiteral("This Part Completed"));
    Timer1->setTag(kLevelFinished);
    Timer1->setInterval(200);
}

void WordDrop::LevelFinished()
{
    SetWordColors(false);
    // LoadedLevel is compared, not Lab(0), which may already show the next level by now.
    if (LoadedLevel >= HighestLevel) {
        // The highest level is done: the game ends a while later.
        ShowNamedPic(this, resourceName(res::ThumbsUp));
        Tag = kMaxLevelDone;
        if (!forms::letEventsRun(this))
            return;
        PlayPrompt(resourceName(res::MaxLevelDone), resourceName(res::MaxLevelDoneSpanish));
        // Any text other than "ShowNextLevelButton" makes UpdateLevelButtons hide Next Level.
        UpdateLevelButtons(QStringLiteral("All Done"));
        Timer1->setTag(kMaxLevelDone);
        Timer1->setInterval(2000);
    } else {
        skipFailure([this] { ShowCenterLogo(this); });
        PlayPrompt(resourceName(res::ClickNextLevel), resourceName(res::ClickNextLevelSpanish));
        // Next Level is offered now because LastLevelDone has reached the loaded level, either in
        // SaveLevelProgress or on an earlier run.
        UpdateLevelButtons(QStringLiteral("ShowNextLevelButton"));
        MoveMousePointer(this, 430, 650);
        if (labelNumber(Lab[0]) > 1)
            Cmd[0]->setEnabled(true);
    }
    LabMain->setText(kLevelFinished);
}

// The level just finished counts once: the next level (the same one at the top) becomes the start
// level, and both numbers are stored in the learner's row.
void WordDrop::SaveLevelProgress()
{
    auto &game = state();
    // Nothing is counted when no level is complete or the level lies above the highest one.
    if (HighestLevel < 1 || game.LevelToPlay > HighestLevel)
        return;
    game.LastLevelDone = game.LevelToPlay;
    // With 5 as the highest level, finishing 3 stores 3 as done and 4 as the start; finishing 5
    // stores 5 for both.
    game.LevelToPlay = std::min(game.LevelToPlay + 1, HighestLevel);
    StartLevel->setText(QString::number(game.LevelToPlay));
    try {
        data::Recordset rs;
        // Name and number must both match the row. A UserID that cannot be read as a number is
        // looked up as -1.
        rs.Open(QStringLiteral("SELECT * FROM Users WHERE FullName = ? AND UserID = ?"), GetConn(),
                {UserName->text(), qlonglong(data::parseId(UserID->text()).value_or(-1))});
        if (rs.RecordCount() == 0) {
            ShowMessage(UserName->text() + QString::fromUtf8(texts::LearnerNotFound), 16);
        } else {
            rs.MoveFirst();
            rs[QStringLiteral("WordDropLevelFinished")] = game.LastLevelDone;
            rs[QStringLiteral("WordDropStartLevel")] = game.LevelToPlay;
            rs.Update();
        }
    } catch (const RuntimeError &e) {
        ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 0);
    }
    // Skipped at the top level, where the start level equals the one just done: ReadLevelLabels
    // would set LastLevelDone to 5 - 1 = 4 and take back the level just counted.
    if (LoadedLevel < HighestLevel)
        ReadLevelLabels();
}

bool WordDrop::UserFlag(const QString &mode, const QString &column)
{
    bool result = false;
    try {
        // Without a usable UserID the answer is false and no message appears, so the flag counts
        // as not set.
        const auto id = data::parseId(UserID->text());
        if (!id)
            return false;
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), GetConn(), {*id});
        if (rs.RecordCount() == 0)
            return false;
        rs.MoveFirst();
        if (mode == QLatin1String("Get")) {
            result = data::isTrue(rs.value(column));
        } else if (mode == QLatin1String("Set")) {
            // -1 stands for true in the column; "Get" reads it back through isTrue.
            rs[column] = -1;
            rs.Update();
            result = true;
        }
    } catch (const RuntimeError &e) {
        // A flag that cannot be read or kept is told: the help would otherwise come again unexplained.
        ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 0);
    }
    return result;
}

void WordDrop::PlayPrompt(const QString &english, const QString &spanish)
{
    // After Unload there is no player: the prompt is skipped, but LabMain still becomes "Ready".
    if (m_system)
        m_system->PlayWave(state().EnglishInterface ? english : spanish);
    LabMain->setText(QStringLiteral("Ready"));
}

void WordDrop::SayLevel()
{
    PlayPrompt(resourceName(res::Level), resourceName(res::LevelSpanish));
    SayNumber(Lab[0]->text());
    if (m_system)
        m_system->PlayWave(resourceName(res::Pause45));
}

// The level number from the number player of the learner's interface, awaited so that it is never
// said over the next prompt.
void WordDrop::SayNumber(const QString &text)
{
    runCourseProgram(QString::fromLatin1(state().EnglishInterface ? kEnglishNumbers : kSpanishNumbers),
                     text.trimmed(), platform::WindowStyle::Hidden, kNumberPlayerBoundMs);
}

// --- The idle monitor -----------------------------------------------------------------------------

void WordDrop::StopIdleMonitor()
{
    // Does nothing when the monitor is switched off or not loaded, so callers need not check
    // first.
    if (idleMonitorOn() && IsFormLoaded(QStringLiteral("zzTimer")))
        forms::unloadForm(forms::loadedForm(QStringLiteral("zzTimer")));
}

void WordDrop::ControlIdleMonitor(const QString &command)
{
    if (!idleMonitorOn())
        return;
    // With no monitor loaded, any command loads one, and "Quit" is also passed on in its Tag. Once
    // it is loaded, "stoptimer" is the one command that has an effect here.
    if (!IsFormLoaded(QStringLiteral("zzTimer"))) {
        ZzTimer *monitor = forms::loadForm<ZzTimer>(QStringLiteral("zzTimer"), this);
        if (command == QLatin1String("Quit"))
            monitor->Tag = command;
        return;
    }
    if (command != QLatin1String("stoptimer"))
        return;
    QWidget *monitor = forms::loadedForm(QStringLiteral("zzTimer"));
    if (!monitor || !monitor->isVisible())
        return;
    // The learner is back during the countdown: the word's picture again, and the count anew.
    PicFileName->setText(CurrentWord + QString::fromLatin1(res::PictureEnding));
    if (!forms::letEventsRun(this))
        return;
    ShowAndPlay(true);
    state().IdleStatus = QStringLiteral("stoptimer");
    Timer1->setTag(kRestartTimer);
    Timer1->setInterval(2000);
}

// --- Buttons and keys -----------------------------------------------------------------------------

void WordDrop::Cmd_Click(int index)
{
    const forms::Step step(this, "Buttons");
    // A click is dropped when its step does not start or the index names no button.
    if (!step.started() || index < 0 || index > 3)
        return;
    auto &game = state();
    game.IdleStatus = QStringLiteral("stoptimer");
    // The monitor is stopped before any button's work, so it does not count while the level
    // changes or the help is spoken.
    StopIdleMonitor();
    SetWordColors(false);
    if (!forms::letEventsRun(this))
        return;
    switch (index) {
    case 0: // Previous Level
    case 2: // Next Level
        // Previous Level needs a loaded level of at least 2, Next Level one below the highest.
        if (index == 0 ? LoadedLevel < 2 : LoadedLevel >= HighestLevel)
            return;
        skipFailure([this] { ShowCenterLogo(this); });
        // Counted from the loaded level, because LevelToPlay may already be one ahead: after level
        // 3 is finished it is 4, and Next Level must lead to 4, not 5.
        LoadedLevel += index == 0 ? -1 : 1;
        game.LevelToPlay = LoadedLevel;
        Lab[0]->setText(QString::number(LoadedLevel));
        if (!forms::letEventsRun(this))
            return;
        BeginLevel(true);
        if (index == 2)
            SetWordColors(true);
        break;
    case 1: // Previous Menu
        ReturnToMainProgram(this);
        break;
    case 3: // Help
        SetWordColors(false);
        // The buttons stay disabled until the "After Help" tick, one second after the prompt call
        // returns.
        for (QLabel *button : Cmd)
            button->setEnabled(false);
        PlayPrompt(resourceName(res::Intro), resourceName(res::IntroSpanish));
        Timer1->setTag(kAfterHelp);
        Timer1->setInterval(1000);
        break;
    }
}

void WordDrop::Form_KeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return;
    const forms::Step step(this, "Quit");
    if (!step.started())
        return;
    // Below 3 the question is in English, from 3 on in Spanish, the same split that
    // SetButtonCaptions makes.
    const QString question = QString::fromUtf8(labelNumber(LabLangPref) < 3 ? texts::WantToQuitEnglish
                                                                           : texts::WantToQuitSpanish);
    state().IdleStatus = question;
    if (ShowMessage(question, 1)) {
        // Leaving with Esc ends the game without starting the main program.
        Unload();
        forms::endProgram();
    }
}

void WordDrop::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to QWidget, so its normal key handling is kept.
    if (event->key() == Qt::Key_Escape)
        Form_KeyPress(Qt::Key_Escape);
    else
        QWidget::keyPressEvent(event);
}

} // namespace kld::worddrop
