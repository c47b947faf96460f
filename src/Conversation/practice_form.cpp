/*
 * Takes the learner through the sentences level by level: each is shown, spoken, repeated and then
 * waits for a click. GoToRecord sets the position and, through ShowRecord, arms Timer2, which
 * splits the sentence into words and then speaks it; Timer3 repeats it and gives the buttons back.
 * A click on Next leads to GoToRecord again. The timers' Tags choose the step to run, and the
 * labels SortOrder and Level1 hold the position as text. Button 2's Tag and state().Busy decide
 * whether a click is accepted.
 */
#include "practice_form.h"

#include "conns.h"
#include "conversation_mbox.h"
#include "conversation_state.h"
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
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QKeyEvent>

namespace kld::conversation {

namespace {

using platform::RuntimeError;

// The first four are values of button 2's Tag: under kListen BtnRestart_Click turns down every
// button, under kAllDone button 2 goes back to the menu. The last two are steps of Timer3.
const QString kListen = QStringLiteral("Listen");
const QString kHelp = QStringLiteral("BtnHelp");
const QString kAllDone = QStringLiteral("AllDone");
const QString kLastItem = QStringLiteral("LastItem");
const QString kClickNext = QStringLiteral("$ClickNext");
const QString kSpeakParsedWords = QStringLiteral("SpeakParsedWords");

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

void playWave(const char *recording)
{
    System().PlayWave(name(recording));
}

// A timer holds one step at a time, so arming it again replaces a step that is still due.
void arm(platform::FormTimer *timer, const QString &step, int ms)
{
    timer->setTag(step);
    timer->setInterval(ms);
}

// Errors of these steps are passed over: the failing step is skipped and the next one runs.
template <typename Step>
void skipOnError(Step &&step)
{
    try {
        step();
    } catch (const RuntimeError &) {
    }
}

} // namespace

Practice::Practice(QWidget *parent) : LessonForm(QStringLiteral("Practice"), kDefaultHeightTwips, parent)
{
    // Set before Form_Load so that clicks are refused from the start; Timer3's kClickNext step
    // lifts this with kBtnNext.
    setTag(BtnRestart[2], kListen);
    connect(Timer1, &platform::FormTimer::tick, this, &Practice::Timer1_Timer);
    connect(Timer2, &platform::FormTimer::tick, this, &Practice::Timer2_Timer);
    connect(Timer3, &platform::FormTimer::tick, this, &Practice::Timer3_Timer);
    forms::leaveOnWindowClose(this, [this] { GoBackToMenu(this); });
    Form_Load();
}

// The labels serve as counters. Empty or non-numeric text gives 0, which GoToRecord takes as "not
// started yet".
int Practice::number(const QLabel *label) const
{
    return label->text().trimmed().toInt();
}

void Practice::showMessage(const QString &text)
{
    state().MessageText = text;
    ShowMBox();
}

void Practice::Form_Load()
{
    auto &s = state();
    const forms::Step step(this);
    ReadLastUser(this);
    LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("Startup"));
    if (!learnerFound()) {
        EndWithoutLearner();
        return;
    }
    MaxLevel->setText(QString::number(kLastLevel));
    SetLearnerFlags();
    platform::setCourseTitleSpanish(spanishInterface());
    setHeaderWords();

    const std::array<const char *, 4> pictures{res::BtnPrev, res::BtnClose, res::BtnListen, res::BtnHelp};
    for (int i = 0; i < 4; ++i)
        LoadControlPicture(BtnRestart[i], name(pictures[i]));
    LoadFormBackground(this);
    if (step.shouldStop())
        return;

    SortOrder->setText(QStringLiteral("1"));
    if (s.ShowTranslations) {
        speaker(1)->show();
        infinitive(1)->show();
        T1->show();
    }
    PlayPrompt(name(kldres::LetsPractice), name(kldres::LetsPractice_S));
    playWave(kldres::Pause150);
    GoToRecord(QStringLiteral("Start"));
    // Loading the level text can end the program, and prompts give the form time to be closed; in
    // both cases Timer1 must not be armed.
    if (forms::programEnded() || step.shouldStop())
        return;
    s.MessageText.clear();
    // GoToRecord has already armed Timer2: the word split is due after 10 ms and the speaking 1500
    // ms after that. With 100 ms here the form is due to show before the sentence is spoken.
    arm(Timer1, kStartup, 100);
}

void Practice::Timer1_Timer()
{
    const forms::Step step(this);
    // Stopped first, so that events handled further down cannot bring the same tick again. The
    // other two timer methods do the same.
    Timer1->setInterval(0);
    if (step.shouldStop())
        return; // unloaded while the tick was due
    if (Timer1->tag() != kStartup) {
        Timer1->setTag({});
        return;
    }
    try {
        // Holds back clicks until Timer2 has spoken the first sentence and clears Busy.
        state().Busy = true;
        show();
        platform::setFormCaption(this, QStringLiteral("Practice"));
        if (QWidget *menu = forms::loadedForm(QStringLiteral("Menu")))
            forms::unloadForm(menu);
        ShowListenCarefully(this);
    } catch (const RuntimeError &e) {
        showMessage(QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description()));
    }
    Timer1->setTag({});
}

void Practice::Timer2_Timer()
{
    const forms::Step step(this);
    Timer2->setInterval(0);
    if (step.shouldStop())
        return; // unloaded while the tick was due
    const QString current = Timer2->tag();
    try {
        if (current == kPlayWave) {
            PrepareSentenceParts(this);
            for (QLabel *word : Z) {
                if (!word->text().isEmpty())
                    word->hide();
            }
            ParseWords();
            if (step.shouldStop())
                return;
            arm(Timer2, kFieldsShow, 1500);
            // Returning here keeps the Tag just armed. Falling through to the end of the method
            // would clear it, and the next tick would find no step to run.
            return;
        }
        if (current == kFieldsShow) {
            ShowListenCarefully(this);
            if (step.shouldStop())
                return;
            // The prompt belongs to sentence 1 of a level, but is left out when the learner has
            // stepped back to it from sentence 2.
            if (number(SortOrder) == 1 && tag(BtnRestart[0]) != kGetPreviousRecord)
                PlayPrompt(name(kldres::FirstSent), name(kldres::FirstSent_S));
            // The pause after "$FirstSent" in both interfaces (the Spanish one named no recording).
            playWave(kldres::Pause150);
            // The step-back mark counts for one sentence. GoToRecord and the prompt above have
            // read it by now; left standing, it would make the next move start from the old
            // SavedSentence.
            setTag(BtnRestart[0], {});
            SpeakPhrase(QStringLiteral("None"));
            if (step.shouldStop())
                return;
            state().Busy = false;
            StartIdleTimer();
            // Replaces the "SpeakParsedWords" step SpeakPhrase has just armed, before it comes due.
            arm(Timer3, kClickNext, 1000);
        }
    } catch (const RuntimeError &e) {
        showMessage(QStringLiteral("Error # %1").arg(e.description()));
    }
    Timer2->setTag({});
}

void Practice::Timer3_Timer()
{
    const forms::Step step(this);
    Timer3->setInterval(0);
    if (step.shouldStop())
        return; // unloaded while the tick was due
    const QString current = Timer3->tag();
    if (current == kClickNext) {
        // The repetition runs in this step as well as under kSpeakParsedWords, because Timer2 arms
        // this one over the other.
        skipOnError([this] { RepeatWords(); });
        if (step.shouldStop())
            return;
        playWave(kldres::Pause150);
        state().Busy = false;
        skipOnError([this] { LoadControlPicture(BtnRestart[2], name(res::BtnNext)); });
        // Hidden at sentence 1 of level 1, the one place where BtnRestart_Click has nothing to go
        // back to.
        BtnRestart[0]->setVisible(number(SortOrder) > 1 || number(Level1) > 1);
        for (int i : {1, 2}) {
            BtnRestart[i]->show();
            BtnRestart[i]->setEnabled(true);
        }
        // Replaces kListen, and with that BtnRestart_Click accepts clicks again.
        setTag(BtnRestart[2], kBtnNext);
        BtnRestart[3]->setEnabled(true);
        if (!forms::letEventsRun(this))
            return;
        if (number(SortOrder) == 1)
            PlayPrompt(name(kldres::ClickNext), name(kldres::ClickNext_S));
        PointToControl(this, 2);
    } else if (current == kSpeakParsedWords) {
        skipOnError([this] { RepeatWords(); });
        if (step.shouldStop())
            return;
        // After the very last sentence no further step is armed and Busy is set; otherwise the
        // Next step follows in 2 seconds.
        if (IsLastSentence()) {
            DisableWordControls(this);
            BtnRestart[2]->setEnabled(true);
            setTag(BtnRestart[2], kLastItem);
            state().Busy = true;
        } else {
            arm(Timer3, kClickNext, 2000);
        }
    }
}

// "Start" loads the level in state and shows its sentence 1. "GetNextRecord" goes one sentence on
// or, after the level's last one, raises the level and calls this method again with "Start". An
// empty SortOrder turns any request into "Start".
void Practice::GoToRecord(const QString &requested)
{
    auto &s = state();
    QString action = requested;
    try {
        if (number(SortOrder) == 0)
            action = QStringLiteral("Start");
        Arrow->hide();
        LabIdiom->hide();
        BtnRestart[0]->hide();
        LoadControlPicture(BtnRestart[2], name(res::BtnListen));
        const bool stepBack = tag(BtnRestart[0]) == kGetPreviousRecord;
        if (stepBack) {
            // Stepping back is a jump two back and one on. From sentence 4 the click saves 2,
            // which is set here, and "GetNextRecord" makes it 3. From sentence 2 it saves 0 and
            // asks for "Start" instead.
            SortOrder->setText(QString::number(s.SavedSentence));
            BtnRestart[2]->setEnabled(false);
        }
        if (action == QLatin1String("Start")) {
            // An empty Level1 reads as 0 and begins at level 1; otherwise the level in state
            // counts, which the click handler may have lowered.
            if (number(Level1) == 0)
                s.CurrentLevel = 1;
            Level1->setText(QString::number(s.CurrentLevel));
            LoadLevelText(this);
            if (forms::programEnded())
                return;
            ParseTranslations();
            SortOrder->setText(QStringLiteral("1"));
            BtnRestart[2]->show();
            if (!stepBack)
                SayLevelNumber(Level1->text());
            ShowRecord();
        } else if (action == QLatin1String("GetNextRecord")) {
            if (number(SortOrder) < kSentencesPerLevel) {
                SortOrder->setText(QString::number(number(SortOrder) + 1));
                ShowRecord();
            } else {
                // Needs no upper limit, because BtnRestart_Click sends the last sentence of the
                // last level to showLastItem() instead of here.
                s.CurrentLevel += 1;
                Level1->setText(QString::number(s.CurrentLevel));
                GoToRecord(QStringLiteral("Start"));
            }
        }
    } catch (const RuntimeError &e) {
        ShowErrorBox(e);
    }
}

// Only prepares the sentence and leaves the rest to Timer2, so that GoToRecord and the click
// behind it are over before anything is spoken.
void Practice::ShowRecord()
{
    skipOnError([this] {
        if (number(SortOrder) == 1)
            ShowLevelHeaders(this, true, false);
        AltTranslation->clear();
        TempTranslation->clear();
        arm(Timer2, kPlayWave, 10);
    });
}

void Practice::ParseWords()
{
    for (QLabel *word : Z) {
        word->clear();
        word->hide();
    }
    const QString sentence = T5->text();
    if (sentence == QLatin1String("None"))
        return;
    // One word a label, split at blanks; punctuation stays with its word. Words past the seventh are
    // dropped.
    int counter = 1;
    QString collected;
    for (const QChar c : sentence) {
        if (c == QLatin1Char(' ')) {
            if (counter <= kWords)
                Z[counter - 1]->setText(collected.trimmed());
            collected.clear();
            ++counter;
            continue;
        }
        collected += c;
        if (counter <= kWords && !collected.trimmed().isEmpty()) {
            Z[counter - 1]->setText(collected.trimmed());
            Z[counter - 1]->show();
        }
    }
    ShowSentenceControls(this, QStringLiteral("ShowT5"));
}

// Picks speaker and recording from the learning language and the request, speaks, and then arms
// the repetition. Codes 1 and 3 have one language and ignore the request. The result says whether
// a translation was due, not that it was heard: after an early return it can be true with nothing
// spoken.
bool Practice::SpeakPhrase(const QString &language)
{
    auto &s = state();
    bool translated = false;
    SentenceKey = FilePrefix->text().trimmed();
    const QString english = QString::fromLatin1(kEnglishSpeaker);
    const QString spanish = QString::fromLatin1(kSpanishSpeaker);
    const QString spanishKey = SentenceKey + QStringLiteral("_S");
    const QString asked = language.toLower();
    const bool none = asked == QLatin1String("none");
    // Code 2 knows its rows as "English" and "Spanish", code 4 as "Inglés" and "Español"; either
    // spelling of Spanish is taken from both.
    const bool askedEnglish = asked == QLatin1String("english")
                              || (s.LearningLanguage == 4 && asked == QStringLiteral("inglés"));
    const bool askedSpanish = asked == QLatin1String("spanish") || asked == QStringLiteral("español");
    QString key = SentenceKey;
    switch (s.LearningLanguage) {
    case 1:
        s.PlayerName = english;
        break;
    case 2:
    case 4: {
        const bool englishFirst = s.LearningLanguage == 4;
        // With the key X, code 2 plays " Sent_X_S" with the Spanish speaker and then " Sent_X"
        // with the English one; code 4 does it the other way round. A request for one language
        // plays that recording alone.
        if (none) {
            s.PlayerName = englishFirst ? english : spanish;
            key = englishFirst ? SentenceKey : spanishKey;
            TranslationPlayer = englishFirst ? spanish : english;
            TranslationKey = englishFirst ? spanishKey : SentenceKey;
            translated = true;
        } else if (askedEnglish) {
            s.PlayerName = english;
        } else if (askedSpanish) {
            s.PlayerName = spanish;
            key = spanishKey;
        }
        break;
    }
    case 3:
        s.PlayerName = spanish;
        key = spanishKey;
        break;
    default:
        break;
    }
    if (!forms::letEventsRun(this))
        return translated;
    skipOnError([&] { RunSpeakerAndWait(QStringLiteral(" Sent_") + key); });
    playWave(kldres::Pause150);
    if (!forms::letEventsRun(this))
        return translated;
    if (translated) {
        PlayPrompt(name(kldres::Translation), name(kldres::Translation_S));
        playWave(kldres::Pause150);
        if (!forms::letEventsRun(this))
            return translated;
        // PlayerName is shared state that the first recording still needed, so it changes only
        // now.
        s.PlayerName = TranslationPlayer;
        skipOnError([&] { RunSpeakerAndWait(QStringLiteral(" Sent_") + TranslationKey); });
        if (s.ShowTranslations)
            skipOnError([this] { ShowTranslationArrow(this); });
    }
    StartWordRepeat(false);
    if (!forms::letEventsRun(this))
        return translated;
    s.Busy = false;
    return translated;
}

// Sets RepeatText and arms Timer3, which does the speaking; quick shortens the wait from 1000 to
// 10 ms.
void Practice::StartWordRepeat(bool quick)
{
    QString text = T5->text();
    if (text.isEmpty()) {
        // Nothing to repeat: no word run, and Next is offered all the same.
        RepeatText.clear();
        showMessage(QStringLiteral("Parse Word Error %1 %2")
                        .arg(platform::err::InvalidProcedureCall)
                        .arg(RuntimeError(platform::err::InvalidProcedureCall).description()));
        arm(Timer3, kClickNext, quick ? 10 : 1000);
        return;
    }
    // The last character goes whatever it is, then an opening mark: "¿Qué hora es?" becomes "Qué
    // hora es". RepeatWords builds the recording's name from this text, so the trimming must match
    // those names.
    text.chop(1);
    if (text.startsWith(QStringLiteral("¡")) || text.startsWith(QStringLiteral("¿")))
        text.remove(0, 1);
    RepeatText = text;
    state().PlayerName = QString::fromLatin1(IsEnglish() ? kEnglishSpeaker : kSpanishSpeaker);
    arm(Timer3, kSpeakParsedWords, quick ? 10 : 1000);
}

void Practice::RepeatWords()
{
    auto &s = state();
    s.PlayerName = QString::fromLatin1(s.EnglishStudied ? kEnglishSpeaker : kSpanishSpeaker);
    if (!RepeatText.isEmpty()) {
        for (int count = 1; count <= s.AutoRepetitions; ++count) {
            PlayPrompt(name(kldres::Repeat), name(kldres::Repeat_S));
            playWave(kldres::Pause150);
            RunSpeakerAndWait(QStringLiteral(" Word_") + RepeatText);
            // No pause after the last round, since one follows at the end of the method. With
            // AutoRepetitions at 0 nothing is spoken and only that final pause is played.
            if (count == s.AutoRepetitions)
                break;
            playWave(kldres::Pause150);
        }
    }
    if (!forms::letEventsRun(this))
        return;
    playWave(kldres::Pause150);
}

// Compares label texts, so MaxSortOrder and MaxLevel must be filled before the answer counts;
// Form_Load sets MaxLevel.
bool Practice::IsLastSentence() const
{
    return number(SortOrder) == number(MaxSortOrder) && number(Level1) == number(MaxLevel);
}

bool Practice::IsEnglish() const
{
    return state().LearningLanguage < 3;
}

void Practice::ClearHint()
{
    LabMain->clear();
    LabMain->hide();
    Arrow->hide();
    LabIdiom->hide();
    // Events run here, so a caller has to ask afterwards whether the form is still in use, as
    // BtnRestart_Click does.
    yieldToEvents();
}

void Practice::PlayPracticeHelp()
{
    // While the introduction plays, the Tag matches none of the roles button 2 acts on, so Next
    // cannot move the lesson on.
    setTag(BtnRestart[2], kHelp);
    ShowListenCarefully(this);
    PlayPrompt(name(kldres::PracticeIntro), name(kldres::PracticeIntro_S));
    setTag(BtnRestart[2], kBtnNext);
}

// Reached by Next on the last sentence of the course. The Tag kAllDone turns the following click
// on button 2 into the return to the menu; Back and Help are hidden because no sentence follows.
void Practice::showLastItem()
{
    auto &s = state();
    PointToControl(this, 6);
    skipOnError([this] { LoadFormPicture(this, name(kldres::ThumbUpSmall), {}); });
    LabMain->clear();
    setTag(BtnRestart[2], kAllDone);
    PointToControl(this, 2);
    PlayLastItemPrompt();
    s.Busy = false;
    PlayPrompt(name(kldres::ClickNext), name(kldres::ClickNext_S));
    Arrow->hide();
    LabIdiom->hide();
    BtnRestart[0]->hide();
    BtnRestart[1]->setEnabled(true);
    BtnRestart[3]->hide();
    speaker(1)->setEnabled(false);
}

void Practice::BtnRestart_Click(int index)
{
    auto &s = state();
    const forms::Step step(this, "Button");
    if (!step.started() || index < 0 || index > 3)
        return;
    // Busy does not count on the last sentence, because Timer3 leaves it set there and a click
    // must still get past this point. Elsewhere a click while Busy only moves the pointer to
    // button 1.
    if (!IsLastSentence() && s.Busy) {
        PointToControl(this, 1);
        return;
    }
    QLabel *button = BtnRestart[index];
    if (!button->isEnabled() || button->isHidden() || tag(BtnRestart[2]) == kListen)
        return;
    ClearHint();
    if (step.shouldStop())
        return;
    // The labels hold the true position; state gets a copy, which the Back case then lowers for
    // GoToRecord to read.
    s.SavedSentence = number(SortOrder);
    s.CurrentLevel = number(Level1);
    switch (index) {
    case 0:
        if (s.SavedSentence > 1) {
            setTag(BtnRestart[0], kGetPreviousRecord);
            s.SavedSentence -= 2;
        } else if (s.CurrentLevel > 1) {
            // From sentence 1 Back goes to sentence 1 of the level before. The step-back mark is
            // not set, so GoToRecord announces that level's number.
            s.SavedSentence = 0;
            s.CurrentLevel -= 1;
        } else {
            return; // sentence 1 of level 1: nowhere to go back to
        }
        // Button 2 has no action for this Tag, so it does nothing until Timer3 sets kBtnNext.
        setTag(BtnRestart[2], kBtnPause);
        GoToRecord(s.SavedSentence < 1 ? QStringLiteral("Start") : QStringLiteral("GetNextRecord"));
        break;
    case 1:
        GoBackToMenu(this);
        break;
    case 2: {
        BtnRestart[0]->hide();
        StopIdleTimer();
        LabzzTimer->hide();
        const QString role = tag(BtnRestart[2]);
        if (role == kAllDone) {
            GoBackToMenu(this);
        } else if (role == kBtnNext && number(SortOrder) == kSentencesPerLevel && IsLastSentence()) {
            showLastItem();
        } else if (role == kBtnNext) {
            // Set before the move, so that no button is accepted until Timer3 has finished with
            // the new sentence.
            setTag(BtnRestart[2], kListen);
            GoToRecord(QStringLiteral("GetNextRecord"));
        }
        break;
    }
    case 3:
        BtnRestart[3]->setEnabled(false);
        PlayPracticeHelp();
        if (!forms::letEventsRun(this))
            return;
        // Runs the Next step again after the help: it repeats the sentence and enables the Help
        // button, which was disabled above.
        arm(Timer3, kClickNext, 1000);
        PointToControl(this, 2);
        break;
    default:
        break;
    }
}

// Esc leaves at once, even while Busy. Enter and Space go through BtnRestart_Click and so meet the
// same refusals as a mouse click; other keys are left unhandled.
bool Practice::Form_KeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        GoBackToMenu(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        StopIdleTimer();
        if (BtnRestart[2]->isEnabled())
            BtnRestart_Click(2);
        return true;
    default:
        return false;
    }
}

} // namespace kld::conversation
