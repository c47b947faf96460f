// Speech of the drill: the sentence (and, for learners with translations, its translation) through
// the sentence speakers KLDE and KLDS, single words on request, and the compliment after the fifth
// right sentence. The players are programs of their own, started through the launcher.
#include "drill_form.h"

#include "drill_rules.h"
#include "kld_resources.h"
#include "launcher.h"
#include "learner_code.h"
#include "name_checks.h"
#include "platform/form_timer.h"
#include "platform/wait.h"
#include "shared/forms/steps.h"
#include "shared_state.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace kld {

namespace {

const QString kEnglishSpeaker = QStringLiteral("KLDE.lge");
const QString kSpanishSpeaker = QStringLiteral("KLDS.lge");
const QString kCompliments = QStringLiteral("KLDCompRES.lge");
const QString kSayWord = QStringLiteral("SayZ");

bool isEnglish(const QString &languageName)
{
    return languageName == QLatin1String("English") || languageName == QStringLiteral("Inglés");
}

void pause()
{
    SayWords(QString::fromUtf8(res::Pause10));
}

} // namespace

platform::StartedProgram S1::SpeakDrillWord(const QString &text, const QString &language)
{
    auto &s = state();
    const bool wasBusy = s.DrillBusy;
    s.DrillBusy = true;
    waitForLastSpeaker();
    const launcher::Start request{isEnglish(language) ? kEnglishSpeaker : kSpanishSpeaker,
                                  {QStringLiteral("Gram_") + name_checks::StripEndPunctuation(text)},
                                  platform::WindowStyle::Hidden};
    m_lastSpeaker = launcher::start(request);
    if (!wasBusy)
        s.DrillBusy = false;
    return m_lastSpeaker;
}

// One voice at a time: the next recording waits (bounded) until the player started last (a
// sentence, its translation, a word, a compliment) has ended, so none is heard on top of another.
void S1::waitForLastSpeaker()
{
    platform::waitForExit(m_lastSpeaker, SpeakerWaitMs);
}

void S1::SpeakSentence()
{
    auto &s = state();
    s.DrillBusy = true;
    pause();
    const long code = s.LearnerCode;
    if (code >= 1 && code <= 4)
        SpeakDrillWord(T5->text(), Infinitive[5]->text());
    if (code == 2 || code == 4) {
        waitForLastSpeaker();
        pause();
        PlayDrillPrompt(QString::fromUtf8(res::Translation), {}, QString::fromUtf8(res::TranslationSpanish), {});
        pause();
        waitForLastSpeaker();
        SpeakDrillWord(T1->text(), Infinitive[1]->text());
    }
    // The boxes open once the last of it has been heard, so that no answer starts the next
    // sentence over it.
    waitForLastSpeaker();
    s.DrillBusy = false;
}

void S1::StartCompliments(int number)
{
    waitForLastSpeaker();
    m_lastSpeaker = launcher::start({kCompliments, {QStringLiteral("%1,%2").arg(state().LearnerCode).arg(number)},
                     platform::WindowStyle::NormalFocus});
}

void S1::Z_Click(int index)
{
    state().SpokenWordIndex = index;
    Timer3->setTag(kSayWord);
    Timer3->setInterval(200);
}

void S1::Timer3_Timer()
{
    const forms::Step step(this);
    Timer3->setInterval(0);
    const int index = state().SpokenWordIndex;
    if (Timer3->tag() != kSayWord || index < 1 || index > 7 || Z[index]->text().isEmpty())
        return;
    const QString word = Z[index]->text();
    switch (state().LearnerCode) {
    case 1:
    case 4:
        SpeakDrillWord(word, QStringLiteral("English"));
        break;
    case 2:
    case 3:
        SpeakDrillWord(drill::spokenAnswerWord(word, index), QStringLiteral("Other"));
        break;
    default:
        break;
    }
}

void S1::Z_MouseMove(int index)
{
    if (index < 1 || index > 7)
        return;
    LabMain->setText(drill::answerLabelHint(state().LearnerCode, Infinitive[5]->text()));
    LabMain->show();
    QFont font = Z[index]->font();
    if (!font.underline()) {
        ClearAnswerUnderline();
        font.setUnderline(true);
        Z[index]->setFont(font);
    }
}

void S1::Speaker_Click(int index)
{
    if (!Word[1]->isEnabled())
        return;
    if (index == 0)
        Infinitive_Click(5);
    else if (index == 1)
        Infinitive_Click(1);
}

void S1::Speaker_MouseMove(int index)
{
    Infinitive_MouseMove(index == 1 ? 1 : 5);
}

} // namespace kld
