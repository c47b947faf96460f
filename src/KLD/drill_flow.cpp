// The drill's sentence flow: NextDrillStep with its three steps, the start-up tick, the three
// stages of presenting a sentence, the start of the test phase, loading a sentence into the answer
// labels, the answer boxes, and the drill's spoken prompts.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "learner_code.h"
#include "mbox.h"
#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "system_services.h"

#include <QLabel>
#include <QLineEdit>

namespace kld {

namespace {

// NextDrillStep acts on these three steps. kStart and kIsNewLevel share one branch that sets up a
// whole set, while kGetNextRecord moves on from the sentence on screen.
const QString kStart = QStringLiteral("Start");
const QString kIsNewLevel = QStringLiteral("IsNewLevel");
const QString kGetNextRecord = QStringLiteral("GetNextRecord");

void showProgramMessage(const QString &text)
{
    state().MessageText = text;
    ShowMBox(Modality::Modeless);
}

} // namespace

// The step is changed in place as the loop goes round: after the fifth sentence of the test phase,
// GetNextRecord becomes Start or IsNewLevel, and the next pass sets up the new set. Leaving the
// loop by break loads a sentence and starts Timer2. A return means that the flow has stopped or
// that another path has set its own timer.
void S1::NextDrillStep(QString &step)
{
    const forms::Step running(this);
    auto &s = state();
    if (!DrillContent)
        return;   // the drill is unloading
    // Nothing may be clicked while the sentence is set up. The last stage of Timer2, or StopFlow,
    // enables the buttons again.
    SetDrillButtons(false, true);
    try {
        for (;;) {
            if (step == kStart || step == kIsNewLevel) {
                // A set from its first sentence, in the phase the form is in.
                ShowConversationPicture(1);
                // FinishSet leaves the next level in this label, so a following set takes its
                // level from here.
                s.DrillLevel = numberOf(Level[1]);
                SortOrder->setText(QStringLiteral("1"));
                CurrentTense->setText(QString::number(s.CurrentTenseNo));
                DrillContent->Populate_KLD_Set();
                // This text goes in as Caption and is compared with Speak afterwards, so
                // ShowTenseHeaders can ask through it for the tense to be spoken. m_tenseSpoken
                // remembers the last one, so several sets of the same tense in a row speak it
                // once.
                QString headers = QStringLiteral("Caption");
                ShowTenseHeaders(headers);
                s.TensesDone = numberOf(MaxTenseDone);
                if (headers == QLatin1String("Speak") && s.CurrentTenseNo != m_tenseSpoken) {
                    m_tenseSpoken = s.CurrentTenseNo;
                    SpeakTense();
                }
                SetPromptVisibility(QString());
                if (Tag == QLatin1String(kErrorShown))
                    Tag.clear();   // the boxes keep the learner's words until the sentence is shown
                else
                    HideWordFields();
                break;
            }
            if (step != kGetNextRecord)
                return;

            // The sentence on screen was typed right.
            for (int i = 1; i <= 7; ++i) {
                Word[i]->clear();
                Word[i]->setEnabled(false);
            }
            SetDrillButtons(false, true);
            if (numberOf(Phase) == 2) {
                if (!yield())
                    return;
                // In the test phase, the number of the sentence just typed is the score on screen.
                LabScore->setText(SortOrder->text());
            }
            LabMain->clear();
            if (!drill::boxesCanTake(T5->text())) {
                showProgramMessage(QString::fromUtf8(drill::kInternalError));
                StopFlow();
                return;
            }
            LockWordFields(true);
            const int sentence = numberOf(SortOrder);
            if (sentence < 5) {
                if (numberOf(CurrentTense) == rez::kImperative && SortOrder->text() == QLatin1String("4")) {
                    // The imperative has four persons: after the fourth, as after the fifth.
                    s.SentenceNo = 5;
                    // The second pass then finds sentence 5 and goes on to the end of the phase.
                    // In the test phase that pass also writes 5 to LabScore, so four imperative
                    // sentences give the same full score as five.
                    SortOrder->setText(QStringLiteral("5"));
                    step = kGetNextRecord;
                    continue;
                }
                // LoadSentence took SentenceNo from SortOrder, so the two agree here: after
                // sentence 2 both become 3, and the break below loads the third.
                ++s.SentenceNo;
                SortOrder->setText(QString::number(s.SentenceNo));
                break;
            }
            if (sentence > 5 || (Phase->text() != QLatin1String("1") && Phase->text() != QLatin1String("2")))
                break;
            if (Phase->text() == QLatin1String("1")) {
                // The test phase loads its own first sentence and sets Timer2 itself, hence the
                // return and not a break.
                StartTestPhase();
                return;
            }
            // The test phase is done: the end of the set.
            HideWordFields();
            for (QWidget *row : std::initializer_list<QWidget *>{T1, Infinitive[1], Speaker[0], Speaker[1]})
                row->hide();
            if (!yield())
                return;
            // Unless the course is finished, this puts the next level, phase 1 and sentence 1 into
            // the labels, which the next pass of the loop reads.
            FinishSet();
            if (truthOf(GrammarFinished)) {
                s.GrammarDone = true;
                Timer1->setTag(QStringLiteral("LevelFinished"));
                // The tick with this tag calls levelFinished; until then the picture of the
                // finished course stays on screen.
                Timer1->setInterval(4000);
                return;
            }
            step = NewLevel ? kIsNewLevel : kStart;
        }
        // On false there is nothing left to do: either the flow has been stopped with a message or
        // the form is not to go on.
        if (!LoadSentence())
            return;
        Timer2->setTag(QStringLiteral("PlayWaveFile"));
        Timer2->setInterval(100);
    } catch (const platform::RuntimeError &e) {
        if (!DrillFinished)
            showProgramMessage(QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description()));
        StopFlow();
    }
}

// Ends a step that cannot go on and gives the buttons back, since NextDrillStep disabled them on
// its way in.
void S1::StopFlow()
{
    state().DrillBusy = false;
    SetDrillButtons(true, true);
}

void S1::Timer1_Timer()
{
    const forms::Step step(this);
    // Setting the interval to 0 makes each tick a single one; the tag says what it was set for.
    Timer1->setInterval(0);
    const QString tag = Timer1->tag();
    if (tag == QLatin1String("Startup")) {
        // No keys until the first sentence has been spoken, unless the step stops before it.
        state().DrillBusy = true;
        QString start = kStart;
        NextDrillStep(start);
        yield();
    } else if (tag == QLatin1String("LevelFinished")) {
        // This ends in either the program's end or the form's close, so the timer is not touched
        // afterwards.
        levelFinished();
        return;
    }
    Timer1->setTag(QString());
}

// Presents a sentence in stages, each setting the tag and interval of the next. A sentence from
// NextDrillStep passes through PlayWaveFile, PlayWave and ShowWordFields with intervals of 100,
// 500 and 100; the first sentence of the test phase enters at PlayWave.
void S1::Timer2_Timer()
{
    const forms::Step step(this);
    auto &s = state();
    Timer2->setInterval(0);
    const QString tag = Timer2->tag();
    // Cleared before the branches, because a branch may set the tag of the next stage.
    Timer2->setTag(QString());
    if (tag == QLatin1String("PlayWaveFile")) {
        Timer2->setTag(QStringLiteral("PlayWave"));
        Timer2->setInterval(500);
    } else if (tag == QLatin1String("PlayWave")) {
        LockWordFields(false);
        BtnRestart[0]->setEnabled(false);
        // Unlocking the boxes let events run, so the form may have been asked to stop meanwhile.
        if (step.shouldStop())
            return;
        Timer2->setTag(QStringLiteral("ShowWordFields"));
        Timer2->setInterval(100);
    } else if (tag == QLatin1String("ShowWordFields")) {
        ClearWordFields();
        // A learner who had finished the course before the form was loaded gets no opening
        // prompts.
        if (!FinishedAtStart) {
            if (Phase->text() == QLatin1String("1") && numberOf(SortOrder) == 1)
                SetPromptVisibility(QString());
            if (s.SentenceNo == 1)
                PlayDrillPrompt(QString::fromUtf8(res::FirstSentence), {},
                                QString::fromUtf8(res::FirstSentenceSpanish), {});
        }
        if (step.shouldStop())
            return;
        s.DrillBusy = true;
        SpeakSentence();
        SetDrillButtons(true, true);
        if (isPractice())
            ShowTypingHelp();
        BtnRestart[0]->setEnabled(true);
        // The boxes open only after the sentence has been spoken.
        EnableWordFields(true);
    }
}

// Repeats the five sentences of the set without the answers on show. Phase must be 2 before
// LoadSentence, because FillAnswerLabels shows the words only in phase 1.
void S1::StartTestPhase()
{
    const forms::Step running(this);
    auto &s = state();
    if (!DrillContent)
        return;
    for (int i = 1; i <= 7; ++i)
        Z[i]->hide();
    ShowHeaderLabels();
    s.SentenceNo = 1;
    SortOrder->setText(QStringLiteral("1"));
    Phase->setText(QStringLiteral("2"));
    ShowConversationPicture(2);
    SetPromptVisibility(QString());
    DrillContent->Populate_KLD_S1_Labels();
    if (!yield())
        return;
    EnableWordFields(false);
    PlayDrillPrompt(QString::fromUtf8(res::TestPhase), {}, QString::fromUtf8(res::TestPhaseSpanish), {});
    if (!yield())
        return;
    if (!LoadSentence())
        return;
    Timer2->setTag(QStringLiteral("PlayWave"));
    Timer2->setInterval(500);
}

// Loads the sentence that SortOrder names. False means the caller must not set a timer: the
// content is gone, the form is not to go on, or the sentence does not fit the boxes and the flow
// was stopped.
bool S1::LoadSentence()
{
    auto &s = state();
    if (!DrillContent)
        return false;
    s.SentenceNo = numberOf(SortOrder);
    if (!yield())
        return false;
    DrillContent->Populate_KLD_Record(s.SentenceNo);
    FillAnswerLabels();
    if (!drill::boxesCanTake(T5->text())) {
        EnableWordFields(false);
        showProgramMessage(QString::fromUtf8(drill::kInternalError));
        StopFlow();
        return false;
    }
    return yield();
}

// Puts one word of T5 into each label. Five words fill Z[1] to Z[5] and make LastWordBox 5. The
// text None leaves all labels empty and LastWordBox as it was.
void S1::FillAnswerLabels()
{
    for (int i = 1; i <= 7; ++i)
        Z[i]->clear();
    const QString sentence = T5->text();
    if (sentence != QLatin1String("None")) {
        const QStringList words = drill::answerWords(sentence);
        const bool practice = numberOf(Phase) == 1;
        // Words past the seventh have no label; the count goes on all the same.
        for (int i = 1; i <= std::min<int>(7, int(words.size())); ++i) {
            Z[i]->setText(words[i - 1]);
            Z[i]->setVisible(!words[i - 1].isEmpty() && practice);
        }
        LastWordBox = int(words.size());
    }
    // Has to follow the filling, since it shows a box only where the label holds a word.
    EnableWordFields(false);
}

void S1::HideWordFields()
{
    for (int i = 1; i <= 7; ++i) {
        Word[i]->hide();
        Z[i]->hide();
    }
}

void S1::ClearWordFields()
{
    for (int i = 1; i <= 7; ++i)
        Word[i]->clear();
    Tag = QStringLiteral("ESC");
}

// Read-only leaves the boxes enabled and their colour unchanged, unlike EnableWordFields.
void S1::LockWordFields(bool locked)
{
    for (int i = 1; i <= 7; ++i)
        Word[i]->setReadOnly(locked);
    if (!locked)
        focusBox(1);
    yield();
}

void S1::EnableWordFields(bool enabled)
{
    for (int i = 1; i <= 7; ++i) {
        // The label's text decides, not whether the label is shown: in the test phase the labels
        // are hidden but still hold the answer, and their boxes must appear.
        Word[i]->setVisible(!Z[i]->text().isEmpty());
        Word[i]->setEnabled(enabled);
        setBoxColour(i, enabled ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0));
    }
    // A disabled row also stops answering clicks, because dispatchMouse leaves disabled controls
    // alone.
    for (QWidget *row : std::initializer_list<QWidget *>{T1, T5, Infinitive[1], Infinitive[5], Speaker[0], Speaker[1]})
        row->setEnabled(enabled);
    focusBox(1);
    yield();
}

void S1::ShowHeaderLabels()
{
    const bool practice = numberOf(Phase) == 1;
    for (QLabel *header : LabHeader)
        header->setVisible(practice);
}

void S1::PlayDrillPrompt(const QString &english, const QString &english2, const QString &spanish,
                         const QString &spanish2)
{
    waitForLastSpeaker();
    // Form_Unload resets DrillServices, so a prompt that comes after it plays nothing.
    if (DrillServices) {
        const bool englishInterface = IsEnglishInterface();
        PlayPassingOver(*DrillServices, englishInterface ? english : spanish);
        const QString &second = englishInterface ? english2 : spanish2;
        if (!second.isEmpty())
            PlayPassingOver(*DrillServices, second);
    }
    yield();
}

void S1::SpeakSetTenseHelp()
{
    PlayDrillPrompt(QString::fromUtf8(res::SetTense), {}, QString::fromUtf8(res::SetTenseSpanish), {});
}

} // namespace kld
