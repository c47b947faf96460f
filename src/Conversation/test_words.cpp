// The test's word boxes: the words of the sentence above them, the boxes enabled once it has been
// spoken, and the check as a box is left: the first box's opening mark and capital, the last box's
// end mark, then the whole sentence (word_check.h holds the rules).
#include "test_form.h"

#include "form_ops.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "requests.h"
#include "system.h"
#include "texts.h"

#include "shared/forms/steps.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace kld::conversation {

namespace {

// Box colours: white while the learner can type, grey while locked, green for a box whose word
// turned out wrong.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kGreen(0x00, 0xFF, 0x00);
// ShowWrongAnswer leaves this value in Tag, and Word_Validate compares Tag with it so that a
// second check of the same sentence does not run the whole wrong-answer sequence again.
const QString kErrorShown = QStringLiteral("Error Has Occurred");

QString name(const char *resource)
{
    return QString::fromLatin1(resource);
}

// Shared by three verdicts: a mark in the wrong place, a wrong opening mark and a wrong end mark.
void punctuationError()
{
    PlayPrompt(name(kldres::PunctError), name(kldres::PunctError_S));
}

} // namespace

void Test::setBoxColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, colour);
    box->setPalette(palette);
}

// Takes the box number counted from 1, and does nothing if word() has no box for it. While the
// flag is up focusLeaving returns at once, so a move made by the check itself does not start
// another check of the box being left.
void Test::moveFocus(int index)
{
    QLineEdit *box = word(index);
    if (!box)
        return;
    m_checkMovesFocus = true;
    box->setFocus(Qt::OtherFocusReason);
    m_checkMovesFocus = false;
}

// Puts the expected words into the labels Z, which later serve as the answer for every check, even
// while they are hidden. An empty sentence or "None" leaves labels and boxes cleared and WordCount
// as it was.
void Test::ParseWords()
{
    for (QLabel *z : Z) {
        z->clear();
        z->hide();
    }
    ResetWordBoxes();
    QString sentence = T5->text();
    if (sentence.isEmpty())
        sentence = QStringLiteral("None");
    if (sentence == QLatin1String("None"))
        return;
    const SentenceWords words = sentenceWords(sentence);
    for (int i = 0; i < int(words.words.size()); ++i) {
        Z[i]->setText(words.words.at(i));
        // The words stand above the boxes in phase 1 only.
        Z[i]->setVisible(phase() == 1 && !words.words.at(i).isEmpty());
    }
    WordCount = words.count;
    // The boxes appear grey and locked, and Busy goes up, so Word_Validate lets everything pass
    // until EnableWordBoxes(true).
    EnableWordBoxes(false);
}

void Test::EnableWordBoxes(bool enable)
{
    auto &s = state();
    for (int i = 0; i < kWords; ++i) {
        QLineEdit *box = Word[i];
        // Goes by the label's text, not its visibility: outside phase 1 the labels are hidden but
        // their boxes must still show.
        box->setVisible(!Z[i]->text().isEmpty());
        box->setEnabled(enable);
        s.Busy = !enable;
        box->setReadOnly(s.Busy);
        setBoxColour(box, enable ? kWhite : kGrey);
    }
    Line1->show();
    forms::letEventsRun(this);
}

void Test::ResetWordBoxes()
{
    for (QLineEdit *box : Word) {
        box->clear();
        box->setEnabled(false);
        setBoxColour(box, kWhite);
    }
    moveFocus(1);
}

// Unlike ResetWordBoxes this locks the boxes read-only and leaves their colour and enabled state
// alone. It also empties the labels, so EnableWordBoxes would hide every box until ParseWords has
// filled them again.
void Test::ClearWordBoxes()
{
    Line1->hide();
    for (QLineEdit *box : Word) {
        box->clear();
        box->setReadOnly(true);
    }
    forms::letEventsRun(this);
    for (QLabel *z : Z) {
        z->hide();
        z->clear();
    }
    moveFocus(1);
    forms::letEventsRun(this);
}

void Test::Word_GotFocus(int index)
{
    if (EndMarkWrong) {
        // The end mark is to be mended first: the last box keeps the learner.
        QLineEdit *last = word(WordCount);
        // Without the comparison with the focused widget, the last box would send the focus to
        // itself when it receives it.
        if (last && last != QApplication::focusWidget()) {
            moveFocus(WordCount);
            last->end(false);
        }
        return;
    }
    CurrentBox = index;
    QLineEdit *box = word(index);
    // The length may run past the end, since QLineEdit cuts it there: in "Hello" with the cursor
    // at 2, "llo" is selected.
    box->setSelection(box->cursorPosition(), int(box->text().size()));
}

// The box loses the focus to another control of the form: it is checked, and a cancel brings the
// focus back once the move has finished.
void Test::focusLeaving(int index)
{
    if (m_checkMovesFocus || m_validating)
        return;
    // A null widget means the focus left the application; neither that nor a control outside this
    // form counts as leaving the box.
    QWidget *next = QApplication::focusWidget();
    if (!next || next == word(index) || !isAncestorOf(next))
        return;
    // Keeps a nested focus change from starting a second check, and tells Word_Validate that this
    // call does not come from Enter.
    m_validating = true;
    const bool cancel = Word_Validate(index);
    m_validating = false;
    if (cancel) {
        QTimer::singleShot(0, this, [this, index] {
            // The box is looked up again when the timer fires, because it may have been hidden
            // since; a hidden box does not get the focus back.
            if (QLineEdit *box = word(index); box && box->isVisible())
                moveFocus(index);
        });
    }
}

// Returns true when the focus must stay in the box, false when it may go. checkWordBox decides on
// the text alone; this method plays the prompts, selects what is to be retyped and, once the last
// box passes, judges the whole sentence.
bool Test::Word_Validate(int index)
{
    auto &s = state();
    if (s.Busy)
        return false;
    QLineEdit *box = word(index);
    if (!box)
        return false;
    const forms::Step step(this);
    const bool fromEnter = !m_validating;
    // Boxes are numbered from 1, the labels from 0; the null test above has already turned away
    // numbers without a box.
    const QString expected = Z[index - 1]->text();
    const WordCheck check = checkWordBox(index, box->text(), expected, WordCount, MarkMismatch);
    const auto select = [box, &check] {
        if (check.selectStart >= 0)
            box->setSelection(check.selectStart, check.selectLength);
    };
    // Only the first box may change the stored flag; the other boxes just receive it.
    if (index == 1)
        MarkMismatch = check.markMismatch;
    switch (check.verdict) {
    case WordVerdict::Nothing:
        return false;
    case WordVerdict::OneWordOnly:
        PlayPrompt(name(kldres::OneWordOnly), name(kldres::OneWordOnly_S));
        return false;
    case WordVerdict::MarkMisplaced:
    case WordVerdict::Capitalize:
        check.verdict == WordVerdict::Capitalize ? PlayPrompt(name(kldres::Capitalize), name(kldres::Capitalize_S))
                                                 : punctuationError();
        select();
        return true;
    case WordVerdict::MarkMismatch:
        punctuationError();
        forms::letEventsRun(this);
        // With no mark typed the selection is empty, so the cursor has to stand at the start,
        // where the missing mark belongs.
        box->setCursorPosition(0);
        select();
        return true;
    case WordVerdict::NextBox:
        // Enter moves on; a box left by the learner lets the focus go where it was sent.
        if (fromEnter)
            moveFocus(index + 1);
        return false;
    case WordVerdict::FunctionKeyHint:
        BtnRestart[0]->setEnabled(false);
        LabMain->setText(texts::FunctionKeyHint.forInterface());
        LabMain->show();
        return false;
    case WordVerdict::EndMarkWrong:
        BtnRestart[0]->setEnabled(false);
        // From here Word_GotFocus sends the learner back to the last box, until that box passes.
        // Busy covers the prompt, so a check started meanwhile returns without doing anything.
        EndMarkWrong = true;
        s.Busy = true;
        punctuationError();
        // A length above 0 means one wrong character can be typed over; otherwise the cursor goes
        // to the end of the text.
        if (check.selectLength > 0)
            select();
        else
            box->end(false);
        s.Busy = false;
        return true;
    case WordVerdict::CheckSentence:
        break;
    }

    // The last box: the whole sentence.
    BtnRestart[0]->setEnabled(false);
    // Reached only when the end mark is right, so the other boxes can take the focus again.
    EndMarkWrong = false;
    HideNoteArrow();
    QStringList typed;
    for (QLineEdit *w : Word)
        typed << w->text();
    if (isRightSentence(typed, WordCount, T5->text())) {
        // After the last item there is no next record to load, so the thumb, the compliments and
        // GoToRecord are all passed over.
        if (IsLastItem()) {
            ShowAllDone();
            return false;
        }
        LoadControlPicture(IconImage, name(res::ThumbUpSmall));
        IconImage->show();
        forms::letEventsRun(this);
        System().PlayWave(name(kldres::Pause50));
        if (s.AllowCompliments)
            StartCompliments(SortOrder->text().trimmed().toInt());
        if (goesOn())
            GoToRecord(QStringLiteral("GetNextRecord"));
        return false;
    }
    LoadControlPicture(BtnRestart[0], name(res::BtnNext));
    setTag(BtnRestart[0], QStringLiteral("Error"));
    BtnRestart[0]->setEnabled(true);
    if (Tag == kErrorShown)
        return false;
    SkipLevelNumber = true;
    ShowWrongAnswer();
    return false;
}

void Test::ShowWrongAnswer()
{
    if (phase() == 2) {
        // In phase 2 the words have been hidden so far; everything is cleared away before the loop
        // below brings back the labels and boxes that hold a word.
        for (int i = 0; i < kWords; ++i) {
            Z[i]->hide();
            Word[i]->hide();
        }
        ShowLabMain(false);
    }
    int firstWrong = 0;
    for (int i = 0; i < kWords; ++i) {
        const bool holdsWord = !Z[i]->text().isEmpty();
        Z[i]->setVisible(holdsWord);
        Word[i]->setVisible(holdsWord);
        // Capitals, accents and marks all count. An unused box is not marked, since its text and
        // its label are both empty.
        if (Word[i]->text().trimmed() != Z[i]->text()) {
            setBoxColour(Word[i], kGreen);
            if (firstWrong == 0)
                firstWrong = i + 1;
        }
        Word[i]->setReadOnly(true);
    }
    if (firstWrong > 0)
        moveFocus(firstWrong);
    // A false result stops the sequence here, before any more sounds are played or controls
    // changed.
    if (!forms::letEventsRun(this))
        return;
    System services;
    services.PlayWave(name(kldres::Shhh));
    LoadControlPicture(IconImage, name(res::ThumbDownSmall));
    IconImage->show();
    forms::letEventsRun(this);
    services.PlayWave(name(kldres::Pause75));
    PlayPrompt(name(kldres::IncorrectAn), name(kldres::IncorrectAn_S));
    services.PlayWave(name(kldres::Pause150));
    if (!forms::letEventsRun(this))
        return;
    // Set only after the sounds and the second test, so a sequence broken off earlier does not
    // count as shown.
    Tag = kErrorShown;
    ShowSentenceControls(this, {});
    LabMain->show();
    forms::letEventsRun(this);
    BtnRestart[0]->setEnabled(true);
    PlayPrompt(name(kldres::ClickNext), name(kldres::ClickNext_S));
    PointToControl(this, 5);
}

} // namespace kld::conversation
