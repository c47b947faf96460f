// The answer check that Enter starts in a box, and what it shows: the next box, a capital or end
// mark pointed out, the wrong-answer display with its OK button, or the next sentence.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "learner_code.h"
#include "mbox.h"
#include "pictures.h"
#include "shared/forms/steps.h"
#include "shared_state.h"
#include "system_services.h"
#include "texts.h"

#include <QLabel>
#include <QLineEdit>

namespace kld {

namespace {

// Normal box colour; kGreen marks the boxes whose word differs from the expected one.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x00, 0xFF, 0x00);

// Where the box's trimmed text begins in its text.
int leadingBlanks(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(count).isSpace())
        ++count;
    return count;
}

// The selection counts from the trimmed text, so the leading blanks are added back: in a box
// holding two blanks and "hola", start 0 and length 1 select the "h" at position 2. A length of 0
// only places the caret.
void select(QLineEdit *box, const drill::Selection &selection)
{
    const int start = leadingBlanks(box->text()) + selection.start;
    if (selection.length > 0)
        box->setSelection(start, selection.length);
    else
        box->setCursorPosition(start);
}

} // namespace

// Gathers the box, the expected word and the form's state into one input, lets drill::checkBox
// decide, and carries out the outcome. An index without a box does nothing.
void S1::Word_Validate(int index)
{
    const forms::Step running(this);
    QLineEdit *checked = box(index);
    if (!checked)
        return;
    auto &s = state();
    // Released before anything moves the focus, because Word_GotFocus sends it back to the last
    // box while this is set. punctuationDisplay may set it again below.
    KeepFocusOnLastBox = false;
    drill::CheckInput input;
    input.box = index;
    input.lastBox = LastWordBox;
    input.typed = checked->text();
    input.expected = Z[index]->text();
    // The whole sentence is joined only when the last box is checked. A missing box adds an empty
    // string, so each word keeps its place in the list.
    if (index == LastWordBox) {
        QStringList boxTexts;
        for (int i = 1; i <= LastWordBox; ++i)
            boxTexts << (box(i) ? box(i)->text() : QString());
        input.answer = drill::joinAnswer(boxTexts);
    }
    input.sentence = T5->text();
    input.practice = numberOf(Phase) == 1;
    input.wrongAnswerShown = Tag == QLatin1String(kErrorShown);
    input.pendingCapital = PendingCapErr;
    input.pendingPunctuation = PendingPunctErr;
    const drill::CheckResult result = drill::checkBox(input);
    // Both pending marks are stored before the outcome is acted on, so the next Enter passes them
    // back to checkBox.
    PendingCapErr = result.pendingCapital;
    PendingPunctErr = result.pendingPunctuation;

    switch (result.outcome) {
    case drill::CheckOutcome::Nothing:
        return;
    case drill::CheckOutcome::OneWordPerBox:
        if (!IsEnglishInterface()) {
            s.MessageText = QString::fromUtf8(texts::OneWordPerBox);
            ShowMBox(Modality::Modal);
        }
        return;
    case drill::CheckOutcome::NextBox:
        focusBox(index + 1);
        return;
    case drill::CheckOutcome::CapitalDisplay:
        capitalDisplay(index);
        return;
    case drill::CheckOutcome::PunctuationDisplay:
        punctuationDisplay(index);
        return;
    case drill::CheckOutcome::WrongAnswer:
        ShowWrongAnswer();
        return;
    case drill::CheckOutcome::Right: {
        // Compliments start before the move to the next record, while SortOrder still belongs to
        // the sentence just answered.
        if (numberOf(SortOrder) == 5 && s.ComplimentsAllowed)
            StartCompliments(numberOf(SortOrder));
        QString step = QStringLiteral("GetNextRecord");
        NextDrillStep(step);
        return;
    }
    }
}

// The first letter selected; in the first box also the spoken reminder, and the focus stays there.
void S1::capitalDisplay(int index)
{
    QLineEdit *checked = box(index);
    select(checked, drill::capitalSelection(checked->text().trimmed()));
    if (index == 1)
        PlayDrillPrompt(QString::fromUtf8(res::Capitalize), {}, QString::fromUtf8(res::CapitalizeSpanish), {});
}

void S1::punctuationDisplay(int index)
{
    QLineEdit *last = box(index);
    // Set before the prompt plays, so a focus change from then on returns to this box until the
    // next check clears it.
    KeepFocusOnLastBox = true;
    const QString typed = last->text().trimmed();
    const QString expected = Z[index]->text();
    const drill::Selection selection = drill::punctuationSelection(typed, expected);
    // Decides whether the selection appears before or after the spoken prompt. With "Hola."
    // expected, a typed "Hola" ends in "a", so it is selected after the prompt; a typed "Hola."
    // ends in the same mark and is selected before it.
    const bool markStillRemembered = typed.right(1) == expected.right(1);
    if (markStillRemembered)
        select(last, selection);
    PlayDrillPrompt(QString::fromUtf8(res::PunctuationError), {}, QString::fromUtf8(res::PunctuationErrorSpanish), {});
    if (!markStillRemembered)
        select(last, selection);
}

// Puts the expected words beside the typed ones, locks the boxes and turns button 0 into the OK
// button that leads to LeaveWrongAnswer.
void S1::ShowWrongAnswer()
{
    const forms::Step running(this);
    // From here on Enter does nothing until the set begins again.
    Tag = QString::fromLatin1(kErrorShown);
    // Disabled until both prompts below have played, so OK cannot be clicked in the middle of
    // them.
    BtnRestart[0]->setEnabled(false);
    // Has to be tested before Phase is set to 1 further down.
    if (numberOf(Phase) == 2)
        SetPromptVisibility(QString());
    if (DrillServices)
        PlayPassingOver(*DrillServices, QString::fromUtf8(res::Hush));
    // This property of the button, not the form's Tag, is what BtnRestart_Click reads to choose
    // LeaveWrongAnswer.
    BtnRestart[0]->setProperty("Tag", QStringLiteral("OK"));
    LoadPicToControl(BtnRestart[0], QString::fromUtf8(res::OkButton));
    // Boxes with no expected word are hidden. Outer blanks are forgiven but capitals are not: for
    // "Hola", a typed " Hola " keeps its colour and "hola" turns green.
    for (int i = 1; i <= 7; ++i) {
        const QString expected = Z[i]->text();
        Z[i]->setVisible(!expected.isEmpty());
        Word[i]->setVisible(!expected.isEmpty());
        if (Word[i]->text().trimmed() != expected)
            setBoxColour(i, kGreen);
    }
    LockWordFields(true);
    if (!yield())
        return;
    Phase->setText(QStringLiteral("1"));
    PlayDrillPrompt(QString::fromUtf8(res::IncorrectAnswer), {}, QString::fromUtf8(res::IncorrectAnswerSpanish), {});
    LabMain->hide();
    PlayDrillPrompt(QString::fromUtf8(res::ClickOkToContinue), {},
                    QString::fromUtf8(res::ClickOkToContinueSpanish), {});
    MovePointerTo(this, 0);
    BtnRestart[0]->setEnabled(true);
    yield();
}

void S1::LeaveWrongAnswer()
{
    const forms::Step running(this);
    // Cleared before the prompt, so a further click on the button no longer counts as OK.
    BtnRestart[0]->setProperty("Tag", QString());
    Phase->setText(QStringLiteral("1"));
    PlayDrillPrompt(QString::fromUtf8(res::BeginAgain), {}, QString::fromUtf8(res::BeginAgainSpanish), {});
    // All seven boxes are reset, including the hidden ones, so no word or green colour carries
    // over into the new round.
    for (int i = 1; i <= 7; ++i) {
        Word[i]->clear();
        setBoxColour(i, kWhite);
    }
    LoadPicToControl(BtnRestart[0], QString::fromUtf8(res::ListenButton));
    // Undoes the lock from ShowWrongAnswer before the first box gets the focus, so the learner can
    // type there.
    LockWordFields(false);
    focusBox(1);
    if (!yield())
        return;
    QString step = QStringLiteral("Start");
    NextDrillStep(step);
    SetSpeakerVisible(true);
}

} // namespace kld
