// The test's buttons (Listen, Next after a wrong answer, Close, Help), its hints, its header, the
// note of the translation and the speech of the current sentence.
#include "test_form.h"

#include "form_ops.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "requests.h"
#include "system.h"
#include "texts.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/widgets/screen.h"
#include "shared/forms/steps.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace kld::conversation {

namespace {

// PlayPrompt and PlayWave are given their recordings as QString, while the kldres names are plain
// char constants.
QString name(const char *resource)
{
    return QString::fromLatin1(resource);
}

} // namespace

// Sees a watched object's events before the object does: false lets them go on to it, true
// swallows them. Word boxes are dealt with first and return from the switch, so their events do
// not reach LessonForm::eventFilter; whatever is no word box goes on to the button check and then
// to the base class.
bool Test::eventFilter(QObject *watched, QEvent *event)
{
    if (const int index = wordIndexOf(watched)) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const forms::Step step(this);
            Word_GotFocus(index);
            return false;
        }
        case QEvent::FocusOut:
            focusLeaving(index);
            return false;
        case QEvent::InputMethod:
            // True keeps the composed text out of the box, either because it was refused or
            // because KeyPress has already dealt with it.
            return inputMethodCommit(static_cast<QInputMethodEvent *>(event));
        case QEvent::MouseMove:
            Word_MouseMove(index);
            return false;
        default:
            return false;
        }
    }
    // A disabled button does not click.
    for (QLabel *button : BtnRestart) {
        // The filter runs ahead of the label's own handling, so the press and release have to be
        // stopped here, before the base class sees them.
        if (watched == button && !button->isEnabled()
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
            return true;
    }
    return LessonForm::eventFilter(watched, event);
}

// Index 0 is Listen, or Next while its tag is "Error"; 1 is Close and 2 is Help. A click on Listen
// or Help during a recording, or one whose step does not start, is dropped.
void Test::BtnRestart_Click(int index)
{
    // Close is never dropped: during a recording (the spoken help too) it leaves once that has ended.
    if (index == 1 && (state().Busy || forms::stepRunning(this))) {
        askToLeave(true);
        return;
    }
    const forms::Step step(this, "Button");
    auto &s = state();
    if (!step.started() || s.Busy)
        return;
    // Timer1_Timer acts on the startup tag alone, so this tick merely stops the timer and clears
    // the tag.
    Timer1->setTag(QStringLiteral("ResetTimer"));
    Timer1->setInterval(10);
    HideIconImage(this);
    ShowTestInstruction();
    if (index != 1)
        setTag(BtnRestart[1], {});
    switch (index) {
    case 0:
        Tag.clear();
        if (tag(BtnRestart[0]) == QLatin1String("Error")) {
            // Next after a wrong answer: the level again from its first sentence.
            ResetWordBoxes();
            // At sentence 1 there is nothing to go back over, so the prompt is spoken from
            // sentence 2 on.
            if (sortOrder() > 1)
                PlayPrompt(name(kldres::BeginAgain), name(kldres::BeginAgain_S));
            if (!goesOn())
                return;
            // ResetLevel must come first: it rereads the level and puts the phase back to 1, and
            // GoToRecord goes by both. It also clears the "Error" tag, so that a later click
            // counts as Listen.
            ResetLevel();
            GoToRecord(QStringLiteral("Start"));
        } else {
            SpeakPhrase(QStringLiteral("None"));
            EnableWordBoxes(true);
        }
        break;
    case 1:
        // Close just arms Timer4; its tick comes after this step has returned, when the form can
        // be left.
        Timer4->setInterval(100);
        break;
    case 2:
        // Set before the help starts, so that a further click on Listen or Help is dropped and
        // Close goes through askToLeave.
        s.Busy = true;
        PlayTestHelp();
        break;
    default:
        break;
    }
}

// Leaves through Timer4, which tries again after 100 ms as long as a step runs. With a recording
// playing, the flag also makes goesOn() false, so the running step stops at its next check.
void Test::askToLeave(bool recordingPlays)
{
    Timer4->setInterval(100);
    if (!recordingPlays)
        return;
    m_leaveAsked = true; // nothing more is spoken meanwhile
    LabMain->setText(texts::LeavingAfterRecording.forInterface());
    LabMain->show();
}

void Test::PlayTestHelp()
{
    PlayPrompt(name(kldres::TestIntro2), name(kldres::TestIntro2_S));
    PointToControl(this, 0);
}

// Button 0 follows its tag: "Listen", set by Timer2_Timer when a sentence is ready, gives the
// repeat hint, any other value the restart hint.
void Test::BtnRestart_MouseMove(int index)
{
    if (m_leaveAsked)
        return; // the hint line says that the test is being left
    const Bilingual *word = nullptr;
    const Bilingual *phrase = nullptr;
    switch (index) {
    case 0:
        if (tag(BtnRestart[0]) == QLatin1String("Listen")) {
            word = &texts::RepeatWord;
            phrase = &texts::RepeatPhrase;
        } else {
            word = &texts::RestartWord;
            phrase = &texts::RestartPhrase;
        }
        break;
    case 1: word = &texts::TestCloseWord; phrase = &texts::TestClosePhrase; break;
    case 2: word = &texts::TestHelpWord; phrase = &texts::TestHelpPhrase; break;
    // word and phrase are still null here, so an unknown index must not reach the line that reads
    // them.
    default: return;
    }
    LabMain->setText(word->forInterface() + texts::ClickHere.forInterface() + phrase->forInterface());
    ShowLabMain(true);
}

void Test::FormPic_MouseMove()
{
    if (m_leaveAsked)
        return; // the hint line says that the test is being left
    LabMain->setText(texts::EnterSentence.forInterface());
}

void Test::Speaker_MouseMove(int index)
{
    if (m_leaveAsked)
        return; // the hint line says that the test is being left
    LabMain->setText(texts::HearSentenceIn.forInterface() + infinitive(index)->text() + QLatin1Char('.'));
    LabMain->show();
    // MessageText is shared: KeyDown keeps its "MoveBack" mark there, and this number replaces it.
    state().MessageText = QString::number(index);
    speaker(index)->setCursor(speakerCursor());
}

void Test::Word_MouseMove(int)
{
    if (m_leaveAsked)
        return; // the hint line says that the test is being left
    if (phase() == 1)
        ShowTestInstruction();
}

// "ShowHide" opens the buttons for an answer; any other mode, such as "GetRec", locks Listen and
// Help while a sentence is prepared. That branch leaves Close alone, so the test can still be
// left.
void Test::SetTestButtons(const QString &mode)
{
    if (mode == QLatin1String("ShowHide")) {
        BtnRestart[0]->setEnabled(true);
        BtnRestart[1]->setEnabled(true);
        BtnRestart[2]->setEnabled(phase() == 1);
    } else {
        BtnRestart[0]->setEnabled(false);
        BtnRestart[2]->setEnabled(false);
    }
    forms::letEventsRun(this);
}

void Test::ShowLabMain(bool show)
{
    if (!show)
        LabMain->clear();
    LabMain->setVisible(show);
}

void Test::ShowTestInstruction()
{
    const long code = state().LearningLanguage;
    // Codes 1 to 4 read entries 0 to 3 of the table; any other code gives an empty line instead of
    // an index outside it.
    LabMain->setText(code >= 1 && code <= 4 ? QString::fromUtf8(texts::TestInstruction[code - 1]) : QString());
    forms::letEventsRun(this);
    if (!IsLastItem())
        LabMain->show();
}

void Test::ShowTestHeader()
{
    ShowLevelHeaders(this, sortOrder() == 1, false);
}

void Test::SetHeaderCaptions(const QString &mode)
{
    // The words are set once, at startup; later calls pass another mode and just move the header
    // to suit the phase.
    if (mode == QLatin1String("Startup"))
        setHeaderWords();
    // Phase 2 shows no sentence row: the header rises, to just under the background's title.
    placeHeader(phase() == 2 ? 160 : 204);
}

// Changes the height alone and keeps each control's x. The second row lies 22 below the first: 204
// gives 226, and 160 gives 182.
void Test::placeHeader(int firstRowTop)
{
    for (QWidget *first : {static_cast<QWidget *>(LabHeader[0]), static_cast<QWidget *>(MaxLevel)})
        first->move(first->x(), platform::onForm(this, firstRowTop));
    for (QWidget *second : {static_cast<QWidget *>(LabHeader[1]), static_cast<QWidget *>(LabHeader[2]),
                            static_cast<QWidget *>(LabHeader[3]), static_cast<QWidget *>(Level1),
                            static_cast<QWidget *>(SortOrder), static_cast<QWidget *>(MaxSortOrder)})
        second->move(second->x(), platform::onForm(this, firstRowTop + 22));
}

// A note starts with five characters that choose the arrow picture, then one that is skipped, then
// the text. A note of 12 characters thus shows its last 6; one of 10 or fewer hides both arrow and
// text.
void Test::ShowNoteArrow()
{
    const long code = state().LearningLanguage;
    LabIdiom->clear();
    const int n = sortOrder();
    QString note;
    // The note arrays have entries 1 to 5 in use, so a sentence label that reads 0 must not get
    // through.
    if (n >= 1 && n <= kSentencesPerLevel)
        note = code == 2 ? EnglishNotes[n] : code == 4 ? SpanishNotes[n] : QString();
    const QString text = note.mid(6);
    if (!text.isEmpty())
        LabIdiom->setText(text);
    const bool shown = note.size() > 10;
    if (shown)
        LoadControlPicture(Arrow, noteArrowPicture(note.left(5), code));
    Arrow->setVisible(shown);
    LabIdiom->setVisible(shown);
}

void Test::HideNoteArrow()
{
    Arrow->hide();
    LabIdiom->hide();
}

// Keeps the player for a later SpeakPhrase that picks no language itself. The pointer is stored,
// not the text, so it has to be a constant that outlives the form.
void Test::speak(const char *player, const QString &key)
{
    m_lastPlayer = player;
    state().PlayerName = QString::fromLatin1(player);
    try {
        RunSpeakerAndWait(QStringLiteral("Sent_") + key);
    } catch (const platform::RuntimeError &) {
        // A sentence that cannot be said is skipped.
    }
}

bool Test::SpeakPhrase(const QString &language)
{
    const auto &s = state();
    // Both recordings come from this one key: with "K1" the English one is "Sent_K1" and the
    // Spanish one "Sent_K1_S".
    const QString key = FilePrefix->text().trimmed();
    const QString spanishKey = key + QStringLiteral("_S");
    const QString asked = language.toLower();
    const bool none = asked == QLatin1String("none");
    const bool english = asked == QLatin1String("english") || asked == QStringLiteral("inglés");
    const bool spanish = asked == QLatin1String("spanish") || asked == QStringLiteral("español");
    // Stands when no case below picks a language; it is null until something has been spoken, and
    // then nothing is said.
    const char *first = m_lastPlayer;
    QString firstKey = key;
    const char *second = nullptr;
    QString secondKey;
    bool translationWanted = false;
    const auto speakEnglish = [&] { first = kEnglishSpeaker; firstKey = key; };
    const auto speakSpanish = [&] { first = kSpanishSpeaker; firstKey = spanishKey; };
    switch (s.LearningLanguage) {
    // Codes 1 and 3 have one language each, so the language asked for makes no difference.
    case 1: speakEnglish(); break;
    case 3: speakSpanish(); break;
    case 2:
        if (none) {
            // The studied language, then in phase 1 the learner's own.
            if (phase() == 2) {
                speakEnglish();
            } else {
                speakSpanish();
                second = kEnglishSpeaker;
                secondKey = key;
            }
            translationWanted = s.ShowTranslations;
        } else if (english && asked == QLatin1String("english")) {
            speakEnglish();
        } else if (spanish) {
            speakSpanish();
        }
        break;
    case 4:
        if (none) {
            if (phase() == 2) {
                speakSpanish();
            } else {
                speakEnglish();
                second = kSpanishSpeaker;
                secondKey = spanishKey;
            }
            translationWanted = s.ShowTranslations;
        } else if (english) {
            speakEnglish();
        } else if (spanish) {
            speakSpanish();
        }
        break;
    default:
        break;
    }
    if (first)
        speak(first, firstKey);
    // second is set in phase 1 alone and for codes 2 and 4 alone. The first recording took time,
    // so goesOn() is asked again before the translation is announced, shown and spoken.
    if (translationWanted && s.ShowTranslations && phase() == 1 && second && goesOn()) {
        System services;
        services.PlayWave(name(kldres::Pause150));
        PlayPrompt(name(kldres::Translation), name(kldres::Translation_S));
        ShowSentenceControls(this, QStringLiteral("ShowT1"));
        services.PlayWave(name(kldres::Pause150));
        speak(second, secondKey);
    }
    // Stops before ShowTestInstruction, which would overwrite the line saying that the test is
    // being left.
    if (!goesOn())
        return translationWanted;
    if (s.ShowTranslations)
        ShowNoteArrow();
    ShowTestInstruction();
    return translationWanted;
}

} // namespace kld::conversation
