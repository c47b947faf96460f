// The labels around the sentence: tense and mood headers, the spoken tense, the help line, the
// picture of the phase, which prompt rows show, and the infinitive and language labels.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "learner_code.h"
#include "pictures.h"
#include "shared_state.h"
#include "user_prefs.h"

#include <QLabel>
#include <QLineEdit>

namespace kld {

void S1::ShowTenseHeaders(QString &argument)
{
    auto &s = state();
    const int tense = numberOf(CurrentTense);
    SetTenseArray();
    if (tense >= 1 && tense <= 16)
        LabTense->setText(s.TenseNames[size_t(tense)]);
    const drill::Bilingual mood = drill::moodOf(tense);
    if (numberOf(Phase) != 1)
        return;   // the test phase keeps the captions of the practice phase
    ShowHeaderLabels();
    for (QLabel *value : {Level[1], MaxLevelAllowed, PreviousScore, LabScore})
        value->show();
    if (argument != QLatin1String("Caption"))
        return;
    // English headers for the learners who study the language of their interface (codes 1, 3).
    const bool english = UsesTenseField();
    for (int index = 0; index <= 10; ++index) {
        const drill::Bilingual caption = drill::headerCaption(index);
        if (!caption.english.isEmpty())
            LabHeader[index]->setText(english ? caption.english : caption.spanish);
    }
    LabHeader[8]->setText(LabTense->text());
    LabHeader[10]->setText(english ? mood.english : mood.spanish);
    long limit = s.TenseLimit;
    LabHeader[6]->setText(GetTenseName(limit));
    yield();
    argument = QStringLiteral("Speak");
}

void S1::SpeakTense()
{
    const QStringList words = drill::tenseWords(LabTense->text());
    PlayDrillPrompt(QString::fromUtf8(res::Tense), {}, QString::fromUtf8(res::TenseSpanish), {});
    SayWords(words.value(0), words.value(1), words.value(2));
}

void S1::ShowTypingHelp()
{
    if (LabMain->isVisibleTo(this) && !m_typingHelpShown.isEmpty() && LabMain->text() == m_typingHelpShown)
        return;
    m_typingHelpShown = drill::typingHelp(state().LearnerCode);
    LabMain->setText(m_typingHelpShown);
    LabMain->show();
}

void S1::ShowConversationPicture(int phase)
{
    LabLanguage->setText(state().LearnerLanguageName);
    LabLanguage->adjustSize(); // sized to its text, its left edge where it was placed
    LoadControlPicture(this, drill::phasePicture(state().LearnerCode, phase), QStringLiteral("FormPic"));
}

void S1::SetPromptVisibility(const QString &argument)
{
    if (argument == QLatin1String("Hide")) {
        for (QLabel *label : Infinitive)
            label->hide();
        SortOrder->hide();
        LabScore->hide();
        SetSpeakerVisible(false);
        T1->hide();
        T5->hide();
        return;
    }
    SetSpeakerVisible(true);
    const bool practice = numberOf(Phase) == 1;
    Infinitive[5]->setVisible(practice);
    T5->setVisible(practice);
    Infinitive[1]->setVisible(!UsesTenseField());
    T1->setVisible(!UsesTenseField());
}

void S1::Infinitive_Click(int index)
{
    switch (index) {
    case 0:
        SpeakDrillWord(Infinitive[0]->text(), Infinitive[5]->text());
        break;
    case 1:
        SpeakDrillWord(T1->text(), Infinitive[1]->text());
        break;
    case 4:
        SpeakDrillWord(Infinitive[4]->text(), Infinitive[1]->text());
        break;
    case 5:
        SpeakDrillWord(T5->text(), Infinitive[5]->text());
        break;
    default:
        break;
    }
}

// The hint is written and the help line hidden at once, so that the typing help comes back when the
// pointer moves on to the background.
void S1::Infinitive_MouseMove(int index)
{
    if (index != 0 && index != 1 && index != 4 && index != 5)
        return;
    LabMain->setText(drill::infinitiveHint(index, state().LearnerCode, Infinitive[index]->text()));
    LabMain->hide();
}

} // namespace kld
