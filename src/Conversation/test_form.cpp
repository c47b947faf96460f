// The test form's controls, its loading, its timers and the sequence of sentences: a level's five
// sentences in phase 1, the same five shuffled in phase 2, the next level, the end of the course.
#include "test_form.h"

#include "conns.h"
#include "conversation_mbox.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "lesson_steps.h"
#include "level_text.h"
#include "requests.h"
#include "system.h"
#include "utilities.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"
#include "shared/lessons/person_order.h"

#include <QLineEdit>

#include <algorithm>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

// Links GoToRecord, which arms Timer3 with this tag, to Timer3_Timer, which acts on it.
const QString kNewLevel = QStringLiteral("New_Level");

// The boxes stand 108 apart (104 wide and a gap of 4): the first at 210, the seventh at 858 and
// ending at 962.
constexpr int kWordTop = LessonForm::kWordsTop + 44;
constexpr int kWordLeft = 210;
constexpr int kWordWidth = 104;
constexpr int kWordGap = 4;

QString name(const char *resource)
{
    return QString::fromLatin1(resource);
}

// Errors of the toolkit that the sentence sequence passes over silently.
bool passedOver(int number)
{
    return number == 2474 || number == 2110 || number == 2465 || number == 2483;
}

} // namespace

// The order matters: createTestControls makes Timer4, which is connected below, and Form_Load
// comes last because it uses the controls and arms the timers.
Test::Test(QWidget *parent) : LessonForm(QStringLiteral("Test"), kDefaultHeightTwips, parent)
{
    createTestControls();
    connect(Timer1, &platform::FormTimer::tick, this, &Test::Timer1_Timer);
    connect(Timer2, &platform::FormTimer::tick, this, &Test::Timer2_Timer);
    connect(Timer3, &platform::FormTimer::tick, this, &Test::Timer3_Timer);
    connect(Timer4, &platform::FormTimer::tick, this, &Test::Timer4_Timer);
    // As Close and Esc: back to the menu once the running step is done.
    forms::leaveOnWindowClose(this, [this] { Timer4->setInterval(100); });
    Form_Load();
}

Test::~Test() = default;

void Test::createTestControls()
{
    // Array index 0 to 6 belongs to box number 1 to 7, the number that the object name and
    // wordIndexOf use. The form is the parent and deletes the boxes.
    for (int i = 0; i < kWords; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(forms::arrayName(QStringLiteral("Word"), i + 1));
        box->setGeometry(kWordLeft + i * (kWordWidth + kWordGap), kWordTop, kWordWidth, 34);
        box->setFont(screenFont(14));
        box->setAlignment(Qt::AlignCenter);
        box->setFrame(true);
        // Without tracking, Qt reports mouse moves only while a button is held, and Word_MouseMove
        // would not run on hovering.
        box->setMouseTracking(true);
        box->installEventFilter(this);
        box->hide();
        Word[i] = box;
    }
    // Listen (Next after a wrong answer) at the bottom left, Close at the bottom right, Help at the
    // top right; the frame's fourth button is not used here.
    placeButton(0, kLeftColumnTwips, bottomRowTwips());
    placeButton(2, kRightColumnTwips, kTopRowTwips);
    BtnRestart[3]->hide();
    Timer4 = new platform::FormTimer(this);
}

// Level, phase and sentence number are kept as the text of labels and read back here. A null
// label, an empty one or one that holds no number counts as 0.
int Test::number(const QLabel *label) const
{
    return label ? label->text().trimmed().toInt() : 0;
}

// A recording or a run of events inside a step can change any of these, so callers ask again after
// such a wait and return when it is false.
bool Test::goesOn() const
{
    return !m_leaveAsked && !forms::programEnded() && !forms::shouldStop(this);
}

// Compares pointers and does not look into the object, so KeyPress may pass the focus widget even
// when there is none.
int Test::wordIndexOf(const QObject *object) const
{
    for (int i = 0; i < kWords; ++i) {
        if (Word[i] == object)
            return i + 1;
    }
    return 0;
}

// Reads the learner first, since the level, the language flags and the captions depend on that
// row. Then it sets phase and sentence to 1, dresses the form and starts the first sentence; the
// form itself is shown later, by Timer1.
void Test::Form_Load()
{
    const forms::Step step(this);
    LabMain->clear();
    SetTestButtons(QStringLiteral("ShowHide"));
    ReadLastUser(this);
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Startup"));
    // Without the learner's row the language names keep their design caption: nobody to test.
    if (!learnerFound()) {
        EndWithoutLearner();
        return;
    }
    // A learner who never started was just given level 1 in the data file; the label still reads
    // the 0 it found, and the level would be announced as 0.
    if (number(Level1) == 0)
        Level1->setText(QString::number(std::max(state().CurrentLevel, 1)));
    MaxLevel->setText(QString::number(kLastLevel));
    SetLearnerFlags();
    platform::setCourseTitleSpanish(spanishInterface());
    // Set before SetHeaderCaptions, which places the header by the phase.
    Phase->setText(QStringLiteral("1"));
    SortOrder->setText(QStringLiteral("1"));
    SetHeaderCaptions(kStartup);
    PrepareFormBackground(this);
    LoadControlPicture(BtnRestart[0], name(res::BtnListen));
    LoadControlPicture(BtnRestart[1], name(res::BtnClose));
    LoadControlPicture(BtnRestart[2], name(res::BtnHelp));
    LoadFormBackground(this);
    if (state().ShowTranslations) {
        speaker(1)->show();
        infinitive(1)->show();
        T1->show();
    }
    GoToRecord(kStart);
    // When the test is being left already, Timer1 stays unarmed and the form is not brought up.
    if (!goesOn())
        return;
    Timer1->setTag(kStartup);
    Timer1->setInterval(1000);
    platform::prepareFirstPaint(this);
}

void Test::Timer1_Timer()
{
    const forms::Step step(this);
    // Stopped first, so that the handler runs once for each time it is armed; the other timers do
    // the same.
    Timer1->setInterval(0);
    try {
        if (Timer1->tag() == kStartup) {
            // Keeps keys and clicks on Listen and Help from acting while the form comes up.
            state().Busy = true;
            show();
            forms::letEventsRun(this);
            platform::setFormCaption(this, QStringLiteral("Test"));
            // The menu goes only after the test has been shown, so one of the two is on the screen
            // throughout.
            if (QWidget *menu = forms::loadedForm(QStringLiteral("Menu")))
                forms::unloadForm(menu);
        }
        Timer1->setTag({});
    } catch (const RuntimeError &e) {
        state().MessageText = QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description());
        ShowMBox();
    }
}

// Brings a sentence up in two ticks. The first lays out its words and arms the second, which
// speaks the sentence and then opens the boxes. Leaving stops the chain, because nothing arms the
// timer again.
void Test::Timer2_Timer()
{
    const forms::Step step(this);
    Timer2->setInterval(0);
    if (m_leaveAsked)
        return;
    const QString current = Timer2->tag();
    try {
        if (current == kPlayWave) {
            WordCount = 0;
            for (QLabel *z : Z) {
                if (!z->text().isEmpty())
                    z->hide();
            }
            // The background and the sentence controls are set up again at the first sentence of a
            // phase; sentences 2 to 5 keep them.
            if (sortOrder() == 1) {
                LoadFormBackground(this);
                if (phase() == 2) {
                    // Codes 2 and 4 are the learners for whom SpeakPhrase can add a translation.
                    const bool translated = state().LearningLanguage == 2 || state().LearningLanguage == 4;
                    infinitive(1)->setVisible(translated);
                    T1->setVisible(translated);
                }
                ShowSentenceControls(this, {});
            }
            ParseWords();
            Timer2->setTag(kFieldsShow);
            Timer2->setInterval(100);
        } else if (current == kFieldsShow) {
            if (sortOrder() == 1) {
                PlayPrompt(name(kldres::FirstSent), name(kldres::FirstSent_S));
                System().PlayWave(name(kldres::Pause150));
            }
            if (!goesOn())
                return;
            LoadControlPicture(BtnRestart[0], name(res::BtnListen));
            // Undoes the "GetRec" lock that ShowRecord put on Listen and Help.
            SetTestButtons(QStringLiteral("ShowHide"));
            SpeakPhrase(QStringLiteral("None"));
            if (!goesOn())
                return;
            // The boxes look ready only once they take keys: after the sentence and its translation.
            EnableWordBoxes(true);
            // From here on a click on button 0 repeats the sentence, and its hint says so.
            setTag(BtnRestart[0], QStringLiteral("Listen"));
            PointToControl(this, 7);
            moveFocus(1);
            Timer2->setTag({});
        }
    } catch (const RuntimeError &) {
        // The sentence goes on as far as it can.
    }
}

void Test::Timer3_Timer()
{
    const forms::Step step(this);
    Timer3->setInterval(0);
    if (Timer3->tag() == kNewLevel) {
        // Cleared before the call, because StartNextLevel plays a prompt and begins a whole level
        // before it returns.
        Timer3->setTag({});
        StartNextLevel();
    }
}

void Test::Timer4_Timer()
{
    // Close and Esc take effect once the step that was running has returned.
    if (forms::stepRunning(this)) {
        Timer4->setInterval(100);
        return;
    }
    const forms::Step step(this);
    Timer4->setInterval(0);
    GoBackToMenu(this);
}

// kStart loads the level's lines and shows sentence 1 of the current phase; kGetNextRecord moves
// on by one sentence, from phase 1 to phase 2, or to the next level. Both end by arming a timer,
// so the method returns before the sentence is heard.
void Test::GoToRecord(const QString &action)
{
    const forms::Step step(this);
    auto &s = state();
    try {
        ShowLabMain(false);
        PointToControl(this, 6);
        HideIconImage(this);
        s.Busy = true;
        MarkMismatch = false;
        if (action == kStart) {
            BtnRestart[0]->setEnabled(false);
            SortOrder->setText(QStringLiteral("1"));
            s.CurrentLevel = number(Level1);
            // The level number is spoken in phase 1, unless SkipLevelNumber is set, as it is while
            // a wrong answer is on show; the flag is cleared below once the level is loaded.
            if (phase() == 1 && !SkipLevelNumber)
                SayLevelNumber(Level1->text());
            if (!goesOn())
                return;
            LoadLevelText(this);
            if (!goesOn())
                return;
            // Needs the lines that LoadLevelText has just stored, and fills the arrays that
            // ShowRecord reads.
            SplitSentenceNotes();
            SkipLevelNumber = false;
            ShowRecord();
        } else if (action == kGetNextRecord) {
            LabMain->clear();
            // Sentence 4 goes on to 5; at 5 the phase decides what follows.
            if (sortOrder() < kSentencesPerLevel) {
                ResetWordBoxes();
                SortOrder->setText(QString::number(sortOrder() + 1));
                ShowRecord();
            } else if (phase() == 1) {
                // The phase switch: the same sentences again, shuffled, heard and not shown.
                BtnRestart[2]->hide();
                // Set before the calls below: the header's height, the background and the
                // shuffling in SplitSentenceNotes all go by the phase.
                Phase->setText(QStringLiteral("2"));
                ClearWordBoxes();
                ShowSentenceControls(this, QStringLiteral("Hide"));
                SetHeaderCaptions({});
                LoadFormBackground(this);
                PlayPrompt(name(kldres::TestPhase), name(kldres::TestPhase_S));
                if (!goesOn())
                    return;
                // Calls itself one level deep, as kStart does not come back to this branch.
                GoToRecord(kStart);
            } else if (!IsLastItem()) {
                // The level is passed.
                SaveUserProgress(this);
                T1->clear();
                T5->clear();
                // Comes after SaveUserProgress, because it reads the level back from the user's
                // settings.
                ResetLevel();
                Timer3->setTag(kNewLevel);
                // The next level starts from a timer, so this step ends first and the calls do not
                // pile up from level to level.
                Timer3->setInterval(1500);
            }
        }
    } catch (const RuntimeError &e) {
        if (!passedOver(e.number()))
            ShowErrorBox(e);
    }
}

// Timer2 is armed before the labels are filled. Its tick comes through the event loop, so the
// sentence is in place when ParseWords runs.
void Test::ShowRecord()
{
    SetTestButtons(QStringLiteral("GetRec"));
    Timer2->setTag(kPlayWave);
    Timer2->setInterval(1000);
    AltTranslation->clear();
    TempTranslation->clear();
    PopulateCurrentRecord_Test();
}

void Test::PopulateCurrentRecord_Test()
{
    const int i = sortOrder();
    // The line arrays have entries 1 to 5 in use; any other number leaves the labels as they are.
    if (i < 1 || i > kSentencesPerLevel)
        return;
    const KeyAndText english = sentenceKeyAndText(EnglishLines[i], Side::English);
    const KeyAndText spanish = sentenceKeyAndText(SpanishLines[i], Side::Spanish);
    // T5 takes the sentence, T1 its counterpart in the other language, and FilePrefix the key from
    // which SpeakPhrase builds the recording's name.
    switch (state().LearningLanguage) {
    case 1:
    case 4:
        FilePrefix->setText(english.key);
        T5->setText(english.text);
        T1->setText(spanish.text);
        break;
    case 2:
    case 3:
        FilePrefix->setText(spanish.key);
        T5->setText(spanish.text);
        T1->setText(english.text);
        break;
    default:
        break;
    }
}

// Cuts each line into sentence and note. One order serves both languages, so a sentence keeps its
// translation when phase 2 shuffles them.
void Test::SplitSentenceNotes()
{
    const auto &lines = state().LevelLines;
    // Position g takes the pair that the order names; phase 1 keeps the level's order.
    std::array<int, kSentencesPerLevel + 1> pair{0, 1, 2, 3, 4, 5};
    if (phase() == 2) {
        person_order::ShuffleOrder();
        const person_order::Order &order = person_order::shared().PersonOrder;
        // order counts from 0 and pair from 1: an order of 3, 1, 5, 2, 4 puts the level's third
        // sentence at position 1 and its first at position 2.
        for (int g = 1; g <= kSentencesPerLevel; ++g)
            pair[g] = order[g - 1];
    }
    for (int n = 1; n <= kSentencesPerLevel; ++n) {
        const SplitLine english = splitSentenceNote(lines[0][pair[n]].trimmed(), Side::English);
        EnglishLines[n] = english.sentencePart;
        EnglishNotes[n] = english.note;
        const SplitLine spanish = splitSentenceNote(lines[1][pair[n]], Side::Spanish);
        SpanishLines[n] = spanish.sentencePart;
        SpanishNotes[n] = spanish.note;
    }
}

// True at the fifth sentence of the last level in phase 2 alone; the same sentence in phase 1
// still has the phase switch ahead of it.
bool Test::IsLastItem() const
{
    return number(SortOrder) == number(MaxSortOrder) && number(Level1) == number(MaxLevel) && number(Phase) == 2;
}

// Rereads the level and puts the form back to phase 1, sentence 1. It loads no text and starts no
// sentence; GoToRecord with kStart does that afterwards.
void Test::ResetLevel()
{
    auto &s = state();
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Level Only"));
    // Before the sentence number goes back to 1: after a level's fifth sentence the header hides,
    // until the next level's first sentence shows it again.
    const bool headerShown = sortOrder() == 1;
    ShowTestHeader();
    ResetWordBoxes();
    Phase->setText(QStringLiteral("1"));
    SortOrder->setText(QStringLiteral("1"));
    LoadFormBackground(this);
    ShowSentenceControls(this, {});
    if (!headerShown)
        ShowLevelHeaders(this, false, false);
    // The phase is 1 again, so the header goes back down to 204.
    SetHeaderCaptions({});
    // Drops the "Error" mark, or the next click on button 0 would be taken as Next.
    for (int i = 0; i <= 2; ++i)
        setTag(BtnRestart[i], {});
    s.CurrentLevel = number(Level1);
    MaxSortOrder->setText(QString::number(kSentencesPerLevel));
}

// Runs from Timer3 after ResetLevel has read the new level. If the learner leaves during the
// prompt, the level is not begun.
void Test::StartNextLevel()
{
    ClearWordBoxes();
    PlayPrompt(name(kldres::NextLevel), name(kldres::NextLevel_S));
    if (!goesOn())
        return;
    Phase->setText(QStringLiteral("1"));
    state().SavedSentence = 1;
    SortOrder->setText(QStringLiteral("1"));
    LoadFormBackground(this);
    GoToRecord(kStart);
}

// Ends the course: the picture, the stored progress, the closing words, then the menu.
void Test::ShowAllDone()
{
    LoadControlPicture(IconImage, name(res::ThumbsUp));
    IconImage->show();
    forms::letEventsRun(this);
    System().PlayWave(name(kldres::Pause50));
    // Stored before the prompt, so that leaving while it plays does not lose the passed level.
    SaveUserProgress(this);
    // Centres the picture across the form and lifts it by 60: on a form 1000 wide, a picture of
    // 200 starts at 400.
    IconImage->move((width() - IconImage->width()) / 2, IconImage->y() - platform::onForm(this, 60));
    PlayPrompt(name(kldres::AllDone), name(kldres::AllDone_S));
    // Any mode but "ShowHide" locks Listen and Help, which is what is needed here; Close stays
    // usable until Timer4 leaves.
    SetTestButtons(QStringLiteral("SetPhase LastItem Phase 2"));
    Timer4->setInterval(4000);
}

} // namespace kld::conversation
