/*
 * Plays the course sentence by sentence without being asked, and lets the learner pause, go back
 * or leave. GoToRecord picks a sentence and starts Timer2, whose first tick fills the labels and
 * whose second speaks through SpeakPhrase; Timer3 then waits and calls GoToRecord again. Position
 * is held in the Level1 and SortOrder labels, while SavedSentence and CurrentLevel in the shared
 * state say where the next step goes. The button tags hold the mode: paused, listening or stepping
 * back. Since playing sound lets events run, Busy and a step counter refuse input and hold timers
 * back meanwhile.
 */
#include "listening_form.h"

#include "conns.h"
#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "lesson_steps.h"
#include "level_text.h"
#include "requests.h"
#include "system.h"
#include "texts.h"
#include "utilities.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

// Button 2's roles and the step words of the timers.
const QString kStop = QStringLiteral("Stop");
// Tags of Timer3: one moves to the next sentence, the other returns to the menu.
const QString kNextRecord = QStringLiteral("NextRecord");
const QString kIsLastItem = QStringLiteral("IsLastItem");

// How soon a tick held back by a running sentence step is tried again.
constexpr int kRetryMs = 50;

// Failures that the record steps pass over in silence.
constexpr int kIgnoredRecordErrors[] = {340, 2110, 2465, 2474, 2483};

QString name(const char *resource)
{
    return QString::fromLatin1(resource);
}

// Gives 0 for an empty or non-numeric label, which GoToRecord reads as no level yet.
int number(const QLabel *label)
{
    return label->text().trimmed().toInt();
}

// A sentence request of the listening form: the speech player and the recording.
struct SentenceRequest {
    QString player;
    QString recording;
};

} // namespace

// Marks a sentence step (preparing, speaking, moving to a record): input is refused meanwhile.
class Conversation::SentenceStep {
public:
    // A counter rather than a flag, because steps nest: Timer2_Timer holds one while SpeakPhrase
    // holds another, and input must stay refused until the outer one ends. The destructor counts
    // down on early returns and exceptions too.
    explicit SentenceStep(Conversation *form) : m_form(form) { ++m_form->m_stepDepth; }
    ~SentenceStep() { --m_form->m_stepDepth; }
    SentenceStep(const SentenceStep &) = delete;
    SentenceStep &operator=(const SentenceStep &) = delete;

private:
    Conversation *m_form;
};

// The timers and the close handler are connected before Form_Load, which already plays a prompt
// and starts timers.
Conversation::Conversation(QWidget *parent) : LessonForm(QStringLiteral("Conversation"), kHeightTwips, parent)
{
    connect(Timer1, &platform::FormTimer::tick, this, &Conversation::Timer1_Timer);
    connect(Timer2, &platform::FormTimer::tick, this, &Conversation::Timer2_Timer);
    connect(Timer3, &platform::FormTimer::tick, this, &Conversation::Timer3_Timer);
    forms::leaveOnWindowClose(this, [this] { handBack(); });
    Form_Load();
}

// Busy also covers the waits between timer ticks, when no SentenceStep exists; the counter covers
// the running step itself.
bool Conversation::refusesInput() const
{
    return state().Busy || m_stepDepth > 0;
}

// Asked after calls that may let events run. A pending leave counts as a stop, so a sequence
// breaks off before its next recording.
bool Conversation::stops(const forms::Step &step) const
{
    return step.shouldStop() || m_leaveAsked;
}

// Esc and Close are never dropped: asked while a sentence step runs (a recording plays), the request
// is kept, said on the hint line, and honoured as soon as that step is over; no other recording
// starts meanwhile.
void Conversation::askToLeave()
{
    // The tag BtnListen marks the stretch between resuming and the end of the sentence, so leaving
    // is put off then as well.
    if (!refusesInput() && tag(BtnRestart[2]) != kBtnListen) {
        handBack();
        return;
    }
    // A second request changes nothing; one poll timer is enough.
    if (m_leaveAsked)
        return;
    m_leaveAsked = true;
    LabMain->setText(texts::LeavingAfterRecording.forInterface());
    LabMain->show();
    // Polling is needed because the running step may end with no other timer due. The form owns
    // the poll timer, so it goes when the form does.
    auto *poll = new QTimer(this);
    poll->setInterval(kRetryMs);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (leavesAsAsked() && !m_leaveAsked)
            poll->stop();
    });
    poll->start();
}

// A leave asked for earlier is honoured here unless a step still runs; true while one is pending.
bool Conversation::leavesAsAsked()
{
    if (!m_leaveAsked)
        return false;
    // Tested before this function makes its own Step, so it sees just those of others. The flag is
    // cleared before handBack, so the request is carried out once.
    if (m_stepDepth == 0 && !forms::stepRunning(this)) {
        m_leaveAsked = false;
        const forms::Step step(this);
        handBack();
    }
    return true;
}

// Order matters: the settings must be read before the learner test, and the learner's flags set
// before captions, translation row and prompts depend on them. The sentence timers start at the
// end.
void Conversation::Form_Load()
{
    const forms::Step step(this);
    auto &s = state();
    ReadLastUser(this);
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Startup"));
    if (!learnerFound()) {
        EndWithoutLearner(); // nobody to listen: say so and hand back to the main program
        return;
    }
    MaxLevel->setText(QString::number(kLastLevel));
    SetLearnerFlags();
    platform::setCourseTitleSpanish(spanishInterface());
    setHeaderWords();

    LoadControlPicture(BtnRestart[0], name(res::BtnPrev));
    LoadControlPicture(BtnRestart[1], name(res::BtnClose));
    LoadControlPicture(BtnRestart[2], name(res::BtnListen));
    SortOrder->setText(QStringLiteral("1"));
    // Any tag other than BtnNext would do here: BtnNext would make IsWaiting true and the first
    // GoToRecord return at once.
    setTag(BtnRestart[2], kBtnPause);
    LoadFormBackground(this);
    BtnRestart[0]->hide();
    if (s.ShowTranslations) {
        for (QLabel *control : {speaker(1), infinitive(1), T1})
            control->show();
    }
    PlayPrompt(name(kldres::LetsListen), name(kldres::LetsListen_S));
    if (stops(step))
        return;
    GoToRecord(kStart);
    if (stops(step))
        return;
    // The form is shown from a timer tick, after the constructor has returned.
    Timer1->setTag(kStartup);
    Timer1->setInterval(100);
}

// Runs once: the interval is set to 0 and the tag cleared before the work begins.
void Conversation::Timer1_Timer()
{
    const forms::Step step(this);
    Timer1->setInterval(0);
    const bool startup = Timer1->tag() == kStartup;
    Timer1->setTag({});
    if (!startup)
        return;
    // Input stays refused until the first sentence has been spoken.
    state().Busy = true;
    ShowLevelHeaders(this, true, false);
    show();
    activateWindow();
    if (QWidget *menu = forms::loadedForm(QStringLiteral("Menu")))
        forms::unloadForm(menu);
    // The main program's marker: it does not start while the learner listens.
    platform::setFormCaption(this, QStringLiteral("KLD"));
    setTag(BtnRestart[2], {});
    // Goes straight to the speaking step, two seconds after the form appears, in place of the
    // shorter wait set for a later sentence.
    Timer2->setTag(kFieldsShow);
    Timer2->setInterval(2000);
}

// Keeps the timer's tag, so the same step is tried again 50 ms later rather than lost or run
// inside another one.
bool Conversation::deferredWhileStepRuns(platform::FormTimer *timer)
{
    if (m_stepDepth == 0)
        return false;
    timer->setInterval(kRetryMs);
    return true;
}

// Moves to the record named by action: Start loads the level in CurrentLevel at its first
// sentence, GetNextRecord adds one to SortOrder. The parameter is a copy because passing a level's
// end turns it into Start.
void Conversation::GoToRecord(QString action)
{
    auto &s = state();
    if (IsWaiting()) {
        Timer2->setInterval(0); // paused, or a message box is open: nothing moves on
        return;
    }
    const SentenceStep sentenceStep(this);
    const forms::Step step(this);
    try {
        Arrow->hide();
        LabIdiom->hide();
        BtnRestart[0]->hide();
        LoadControlPicture(BtnRestart[2], name(res::BtnListen));
        PointToControl(this, 0);
        // Going back winds SortOrder to two before the current sentence and then takes the
        // ordinary next step: from sentence 4, SavedSentence is 2, and adding one gives 3.
        const bool steppingBack = tag(BtnRestart[0]) == kGetPreviousRecord;
        if (steppingBack)
            SortOrder->setText(QString::number(s.SavedSentence));
        ShowListenCarefully(this);
        if (stops(step))
            return;

        // After the last sentence of a level comes the next level, or after level 20 the end.
        if (action == kGetNextRecord && number(SortOrder) >= kSentencesPerLevel) {
            // Reached when the learner resumes after pausing on a fifth sentence: level 3,
            // sentence 5 becomes level 4 with Start. At the maximum level the course ends instead.
            if (number(Level1) >= number(MaxLevel)) {
                finishCourse();
                return;
            }
            s.CurrentLevel = number(Level1) + 1;
            action = kStart;
        }
        if (action == kStart) {
            if (number(Level1) == 0)
                s.CurrentLevel = 1;
            Level1->setText(QString::number(s.CurrentLevel));
            // May end the program when the level cannot be read, hence the test that follows;
            // ParseTranslations needs the tables it fills.
            LoadLevelText(this);
            if (stops(step) || forms::programEnded())
                return;
            ParseTranslations();
            SortOrder->setText(QStringLiteral("1"));
            BtnRestart[2]->show();
            // Going back from sentence 2 to 1 also comes through Start, but stays in the same
            // level, so its number is not spoken again.
            if (!steppingBack)
                SayLevelNumber(Level1->text());
            if (stops(step))
                return;
            ShowRecord();
        } else if (action == kGetNextRecord) {
            SortOrder->setText(QString::number(number(SortOrder) + 1));
            ShowRecord();
        }
    } catch (const RuntimeError &e) {
        if (std::find(std::begin(kIgnoredRecordErrors), std::end(kIgnoredRecordErrors), e.number())
            == std::end(kIgnoredRecordErrors))
            ShowErrorBox(e);
    }
}

// Leaves the display to Timer2, so GoToRecord can finish first and its SentenceStep is gone when
// the tick comes.
void Conversation::ShowRecord()
{
    state().Busy = true;
    Timer2->setTag(kPlayWave);
    Timer2->setInterval(10);
}

void Conversation::Timer2_Timer()
{
    if (leavesAsAsked())
        return;
    // While a message box is open the interval is left alone and the tag kept, so the sentence
    // continues once the box is closed.
    if (IsWaiting() || deferredWhileStepRuns(Timer2))
        return; // the step is tried again on the next tick
    const forms::Step step(this);
    const SentenceStep sentenceStep(this);
    auto &s = state();
    // Stopped and cleared before the work, so a step runs once; the branches below set the tag
    // again where another step follows.
    Timer2->setInterval(0);
    const QString word = Timer2->tag();
    Timer2->setTag({});
    try {
        if (word == kPlayWave) {
            for (QLabel *z : Z) {
                if (!z->text().isEmpty())
                    z->hide();
            }
            // The sentence must be in T5 before ParseWords splits it. The words then stand for a
            // second before the speaking step.
            PrepareSentenceParts(this);
            ParseWords();
            Timer2->setTag(kFieldsShow);
            Timer2->setInterval(1000);
            return;
        }
        if (word != kFieldsShow)
            return;
        // Skipped when the learner stepped back to sentence 1, having heard this prompt before.
        if (number(SortOrder) == 1 && tag(BtnRestart[0]) != kGetPreviousRecord)
            PlayPrompt(name(kldres::FirstSent), name(kldres::FirstSent_S));
        // Cleared after the test above has read it; left set, it would make the next GoToRecord
        // wind back again.
        setTag(BtnRestart[0], {});
        if (stops(step))
            return;
        SpeakPhrase(QStringLiteral("None"));
        s.Busy = false;
        if (stops(step))
            return;
        // Tested before the position is stored, so no step beyond the last sentence is scheduled.
        if (IsLastItem()) {
            finishCourse();
            return;
        }
        s.SavedSentence = number(SortOrder);
        s.CurrentLevel = number(Level1);
        // After level 3, sentence 5, this leaves sentence 0 and level 4; Timer3 reads the 0 as
        // Start.
        if (s.SavedSentence == kSentencesPerLevel) {
            s.SavedSentence = 0; // the next step starts the next level
            ++s.CurrentLevel;
        }
        LoadControlPicture(BtnRestart[2], name(res::BtnPause));
        setTag(BtnRestart[2], kBtnPause);
        PointToControl(this, 2);
        s.Busy = false;
        // This wait is the learner's chance to pause or leave, now that Busy is off.
        Timer3->setTag(kNextRecord);
        Timer3->setInterval(kNextRecordMs);
    } catch (const RuntimeError &) {
        // A failing statement is passed over.
    }
}

// After the last sentence of level 20: the last-item prompt, then the menu a second later.
void Conversation::finishCourse()
{
    auto &s = state();
    s.Busy = true;
    BtnRestart[2]->setEnabled(false);
    PlayLastItemPrompt();
    s.Busy = true; // nothing more to do on this form: input stays refused until the menu
    Timer3->setTag(kIsLastItem);
    Timer3->setInterval(1000);
}

void Conversation::Timer3_Timer()
{
    if (leavesAsAsked())
        return;
    if (deferredWhileStepRuns(Timer3))
        return;
    const forms::Step step(this);
    Timer3->setInterval(0);
    // The tag is kept after the tick, but the interval of 0 prevents a repeat.
    if (Timer3->tag() == kNextRecord)
        GoToRecord(state().SavedSentence == 0 ? kStart : kGetNextRecord);
    else if (Timer3->tag() == kIsLastItem)
        handBack();
}

// Speaks the sentence named by FilePrefix, "C1_4" in English or "C1_4_S" in Spanish, and waits for
// the player. Needs PrepareSentenceParts to have set that label. Returns true when the translation
// was due as well.
bool Conversation::SpeakPhrase(const QString &language)
{
    const forms::Step step(this);
    const SentenceStep sentenceStep(this);
    auto &s = state();
    StopIdleTimer();
    const QString prefix = FilePrefix->text().trimmed();
    const QString english = prefix;
    const QString spanish = prefix + QStringLiteral("_S");
    const SentenceRequest englishRequest{name(kEnglishSpeaker), english};
    const SentenceRequest spanishRequest{name(kSpanishSpeaker), spanish};
    const QString word = language.toLower();
    const bool none = word == QLatin1String("none");
    const bool askedEnglish = word == QLatin1String("english") || word == QStringLiteral("inglés");
    const bool askedSpanish = word == QLatin1String("spanish") || word == QStringLiteral("español");

    SentenceRequest first{s.PlayerName, prefix}; // another word keeps the previous player
    std::optional<SentenceRequest> second;
    bool result = false;
    // Languages 1 and 3 have one recording, English or Spanish, whatever was asked. 2 and 4 can
    // follow with the other language: 2 speaks Spanish first, 4 English first.
    switch (s.LearningLanguage) {
    case 1:
        first = englishRequest;
        break;
    case 3:
        first = spanishRequest;
        break;
    case 2:
    case 4: {
        const bool spanishFirst = s.LearningLanguage == 2;
        if (none) {
            // The translation is always prepared, but result decides whether it is played,
            // following the learner's setting.
            first = spanishFirst ? spanishRequest : englishRequest;
            second = spanishFirst ? englishRequest : spanishRequest;
            result = s.ShowTranslations;
        } else if (askedEnglish) {
            first = englishRequest;
        } else if (askedSpanish) {
            first = spanishRequest;
        }
        break;
    }
    default:
        break;
    }

    // PlayerName is set first because the call below passes just the recording name, such as
    // "Sent_C1_4".
    const auto speak = [&s](const SentenceRequest &request) {
        s.PlayerName = request.player;
        try {
            RunSpeakerAndWait(QStringLiteral("Sent_") + request.recording);
        } catch (const RuntimeError &) {
            // A player that cannot be started is skipped.
        }
    };
    System services;
    services.PlayWave(name(kldres::Pause150));
    yieldToEvents();
    speak(first);
    services.PlayWave(name(kldres::Pause150));
    yieldToEvents();
    // The stop test comes after the first recording, during which the learner may have asked to
    // leave.
    if (second && result && !stops(step)) {
        ShowTranslationArrow(this);
        PlayPrompt(name(kldres::Translation), name(kldres::Translation_S));
        services.PlayWave(name(kldres::Pause150));
        speak(*second);
    }
    yieldToEvents();
    s.Busy = false;
    return result;
}

void Conversation::ParseWords()
{
    const QString sentence = T5->text();
    for (QLabel *z : Z) {
        z->clear();
        z->hide();
    }
    int index = 1;
    QString word;
    for (const QChar c : sentence) {
        // A blank closes the box even when the word is empty, so two blanks in a row leave an
        // empty box between words. Words past the seventh are counted but not written.
        if (c == QLatin1Char(' ')) {
            if (index <= kWords)
                Z[index - 1]->setText(word.trimmed());
            word.clear();
            ++index;
            continue;
        }
        word += c;
        // Written with every character, so the last word needs no blank after it.
        if (index <= kWords) {
            QLabel *z = Z[index - 1];
            z->setText(word.trimmed());
            z->setVisible(!z->text().isEmpty());
        }
    }
}

// True while paused or while a message box is loaded. Whoever wants GoToRecord to act must take
// the BtnNext tag off button 2 first.
bool Conversation::IsWaiting() const
{
    return forms::isFormLoaded(QStringLiteral("MBox")) || tag(BtnRestart[2]) == kBtnNext;
}

bool Conversation::IsLastItem() const
{
    return number(Level1) == number(MaxLevel) && number(SortOrder) == number(MaxSortOrder);
}

void Conversation::ClearHint()
{
    LabMain->clear();
    LabMain->hide();
    LabIdiom->hide();
    Arrow->hide();
}

// Common path of mouse and keys. A click on button 1 during a sentence is kept as a leave request;
// other clicks are refused then, and otherwise the position is stored before the button acts.
void Conversation::BtnRestart_Click(int index)
{
    const forms::Step step(this);
    auto &s = state();
    s.MessageText.clear();
    if (index == 1 && (refusesInput() || tag(BtnRestart[2]) == kBtnListen)) {
        askToLeave(); // kept until the recording playing has ended
        return;
    }
    if (refusesInput()) {
        PointToControl(this, 2);
        return;
    }
    // Between resuming and the end of the sentence the button has no role to play.
    if (tag(BtnRestart[2]) == kBtnListen)
        return;
    if (index < 0 || index >= int(BtnRestart.size()) || !BtnRestart[index]->isEnabled())
        return; // a disabled button takes no click

    // The button answers the click.
    QLabel *button = BtnRestart[index];
    // Kept because the pressed look replaces the whole style sheet.
    const QString look = button->styleSheet();
    button->setStyleSheet(pressedLook());
    System().PlayWave(name(kldres::Pause5));
    button->setStyleSheet(look);
    // When this answers false the click ends here, before the form's state is touched.
    if (!forms::letEventsRun(this))
        return;
    ClearHint();
    // Taken afresh from the labels, since Timer2 may have moved the stored position on to the next
    // level already.
    s.SavedSentence = number(SortOrder);
    s.CurrentLevel = number(Level1);

    switch (index) {
    case 0:
        stepBack();
        break;
    case 1:
        handBack();
        break;
    case 2:
        if (tag(BtnRestart[2]) == kBtnNext)
            resume();
        else if (tag(BtnRestart[2]) == kBtnPause)
            pause();
        break;
    default:
        break;
    }
}

void Conversation::stepBack()
{
    auto &s = state();
    // From sentence 5 this leaves 3, and GoToRecord adds one to reach 4. From sentence 2 it leaves
    // 0, which goes through Start to sentence 1.
    if (s.SavedSentence > 1) {
        setTag(BtnRestart[0], kGetPreviousRecord);
        s.SavedSentence -= 2;
    } else if (s.CurrentLevel > 1) {
        // From the first sentence of level 3 this goes to the first sentence of level 2, not its
        // last. The back tag is not set, so the level number and first-sentence prompt are heard.
        s.SavedSentence = 0;
        --s.CurrentLevel;
    } else {
        return; // the first sentence of the course
    }
    // The sentence stepped back to is followed by its own next one, not by a step still pending.
    if (Timer3->tag() == kNextRecord)
        Timer3->setInterval(0);
    // Replaces BtnNext before the call; GoToRecord would otherwise see a paused form and return.
    setTag(BtnRestart[2], kBtnPause);
    GoToRecord(s.SavedSentence < 1 ? kStart : kGetNextRecord);
}

void Conversation::resume()
{
    LabzzTimer->hide();
    StopIdleTimer();
    ShowButtonHint(this, 2);
    BtnRestart[0]->hide();
    // Must precede GoToRecord: it ends the paused state, and it refuses further input until Timer2
    // sets BtnPause after the sentence.
    setTag(BtnRestart[2], kBtnListen);
    GoToRecord(kGetNextRecord);
}

// Stops Timer2 and turns button 2 into the continue button. If Timer3 ticks during the pause,
// GoToRecord finds the BtnNext tag and returns without moving.
void Conversation::pause()
{
    auto &s = state();
    Timer2->setTag(kStop);
    Timer2->setInterval(0);
    s.Busy = false;
    setTag(BtnRestart[2], kBtnNext);
    SetNextButton(this, kBtnNext, true);
    // Offered unless this is the first sentence of level 1, where stepBack has nowhere to go.
    BtnRestart[0]->setVisible(number(SortOrder) > 1 || s.CurrentLevel > 1);
    BtnRestart[1]->setEnabled(true);
    PointToControl(this, 2);
    PlayPrompt(name(kldres::ClickNext), name(kldres::ClickNext_S));
    PointToControl(this, 2);
    // The pointer rests on button 2 already: its hint says what the learner can do now.
    ShowButtonHint(this, 2);
    // Started after the prompt, so the prompt does not count as idle time; resume stops it again.
    StartIdleTimer();
}

// Back to the menu; no window of this program keeps the main program's caption.
void Conversation::handBack()
{
    platform::setFormCaption(this, QStringLiteral("Finished"));
    GoBackToMenu(this);
}

// Returns true for keys used up here, including those dropped during a sentence. Escape is tested
// before that drop, so a request to leave is kept.
bool Conversation::Form_KeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        const forms::Step step(this);
        askToLeave();
        return true;
    }
    if (refusesInput() || tag(BtnRestart[2]) == kBtnListen)
        return true; // dropped
    const forms::Step step(this);
    StopIdleTimer();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter and Space press button 2, so they pause or resume according to its tag.
        if (BtnRestart[2]->isEnabled())
            BtnRestart_Click(2);
        return true;
    default:
        break;
    }
    // Only the lower-case letters act.
    const QString text = event->text();
    if (text == QLatin1String("'"))
        return true;
    if (text == QLatin1String("e"))
        BtnRestart_Click(0);
    else if (text == QLatin1String("p"))
        BtnRestart_Click(2);
    else if (text == QLatin1String("s"))
        BtnRestart_Click(3);
    else
        return false;
    return true;
}

// Says nothing while Busy, so moving the pointer does not replace the text shown during a
// sentence.
void Conversation::BtnRestart_MouseMove(int index)
{
    if (m_leaveAsked)
        return; // the hint line says that the form is leaving
    if (!state().Busy)
        ShowButtonHint(this, index);
}

void Conversation::FormPic_MouseMove()
{
    if (m_leaveAsked)
        return;
    ShowButtonHint(this, 2);
}

// Also guards clicks on T1 and T5, which the base class sends through this handler.
void Conversation::Infinitive_Click(int index)
{
    if (refusesInput()) {
        PointToControl(this, 2);
        return;
    }
    LessonForm::Infinitive_Click(index);
}

// Needs its own guard because the base handler speaks directly instead of going through
// Infinitive_Click.
void Conversation::Speaker_Click(int index)
{
    if (refusesInput()) {
        PointToControl(this, 2);
        return;
    }
    LessonForm::Speaker_Click(index);
}

} // namespace kld::conversation
