// What the learner does on the alphabet form: keys, clicks on the strip, the word, the picture and
// the translation, the instruction line under the mouse, and the spoken help tour.
#include "alphabet_form.h"

#include "alphabet_main.h"
#include "alphabet_state.h"
#include "alphabet_texts.h"
#include "klda_resources.h"
#include "kldaf_resources.h"
#include "letter_label.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace kld::alphabet {

namespace {

const QString kHelping = QStringLiteral("Helping");
const QString kSleeping = QStringLiteral("Sleeping");
const QString kStartup = QStringLiteral("Startup");
const QString kPause = QStringLiteral("Pause");
const QString kGo = QStringLiteral("Go");
const QString kDone = QStringLiteral("Done");

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

} // namespace

void Alphabet::Form_KeyPress(int keyAscii)
{
    const forms::Step step(this);
    // Keys act during the help tour too: the tour ends by pausing the presentation, whatever a key
    // started meanwhile.
    if (keyAscii == kEnter || keyAscii == kSpace) {
        if (m_mainState == kStartup || m_mainState == kGo || m_mainState == kPause || m_mainState == kDone) {
            Lab_Click(0);
            Lab_MouseMove(0);
        }
        return;
    }
    if (keyAscii == kEscape) {
        ReturnToMainProgram(this);
        return;
    }
    Tag = QStringLiteral("Restart");
    // "a" to "z" and "A" to "Z" give the strip's places 1 to 26; the characters after them reach on
    // ("[" is CH), lower codes stay as they are.
    const int position = keyAscii >= 97 ? keyAscii - 96 : keyAscii >= 65 ? keyAscii - 64 : keyAscii;
    if (position <= m_lastCodePresented - 64 || m_mainState == kDone) {
        LabSource_Click(position);
        ShowButtonPrompt(0);
    }
}

void Alphabet::LabSource_Click(int index)
{
    const forms::Step step(this);
    if (m_mainState != kGo && m_mainState != kDone)
        return;
    if (index < 1 || index >= int(LabSource.size()))
        return; // no strip letter there
    m_letterColour = LabSource[index]->foreColor();
    m_letterText = LabSource[index]->text();
    Lab1->setText(m_letterText);
    Lab1->show();
    LabLtr->setText(m_letterText);
    ShowLetter(QStringLiteral("SinglePic"));
    if (!step.shouldStop())
        Lab_MouseMove(0);
}

void Alphabet::LabMain_Click()
{
    const forms::Step step(this);
    SayPrompt(SoundName);
}

void Alphabet::Pic_Click()
{
    const forms::Step step(this);
    if (Tag != kSleeping)
        SayPrompt(SoundName);
}

void Alphabet::LabTranslate_Click()
{
    const forms::Step step(this);
    SpeakTranslation();
}

void Alphabet::ShowButtonPrompt(int number)
{
    if (Tag == kHelping)
        return;
    const long code = state().LearnerCode;
    m_promptPrefix = texts::PromptPrefix.forCode(code);
    const int shown = number == 0 && m_mainState == kPause ? 3 : number;
    if (shown < 0 || shown > 4)
        return;
    const texts::Prompt &p = texts::Prompts[shown];
    LabPrompt->setText(p.name.forCode(code) + m_promptPrefix + p.text.forCode(code) + QLatin1Char('.'));
    LabPrompt->show();
    forms::letEventsRun(this);
}

void Alphabet::Lab_MouseMove(int index)
{
    if (Tag == kHelping || Tag == kSleeping)
        return;
    if (state().AutoShutDown && m_mainState == kDone)
        return;
    int number = index;
    if (index == 0 && m_mainState == kPause)
        number = 3;
    else if (index == 0 && m_mainState == kDone)
        number = 4;
    if (number == m_lastButtonPrompt
        && !(m_mainState == kStartup || (m_mainState == kGo && LabPrompt->isHidden())))
        return;
    m_lastButtonPrompt = number;
    ShowButtonPrompt(number);
}

void Alphabet::FormPic_MouseMove()
{
    if (Tag == kHelping || Tag == kSleeping)
        return;
    if (m_mainState == kStartup || m_mainState == kDone)
        ShowButtonPrompt(0);
    else
        LabPrompt->hide();
    if (Lab[2]->isEnabled())
        ClearTranslateUnderline();
}

void Alphabet::ClearTranslateUnderline()
{
    QFont font = LabTranslate->font();
    font.setUnderline(false);
    LabTranslate->setFont(font);
}

void Alphabet::setBorder(QWidget *control, bool border)
{
    if (auto *frame = qobject_cast<QFrame *>(control))
        frame->setFrameStyle(border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

// The tour shows a control: the pointer on it, a border round it for a moment.
void Alphabet::demonstrate(QWidget *control, int target)
{
    PointMouseAt(this, target);
    setBorder(control, true);
    forms::letEventsRun(this);
    setBorder(control, false);
}

void Alphabet::RunHelpTour()
{
    const forms::Step step(this, "HelpTour");
    if (!step.started())
        return;
    const long code = state().LearnerCode;
    using namespace kldaf::res;
    // Each part of the tour ends it when the learner has left meanwhile (Esc or Close).
    const auto speak = [&](const char *english, const char *spanish) {
        SpeakPrompt(QString::fromLatin1(english), QString::fromLatin1(spanish));
        return !step.shouldStop();
    };
    const auto events = [&] { return forms::letEventsRun(this); };
    const auto going = [&] { return !step.shouldStop(); };

    Tag = kHelping;
    ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonPause));
    if (!events())
        return;
    LabPrompt->setText(texts::PleaseListen.forCode(code));
    for (QLabel *button : Lab)
        button->setEnabled(false);
    LabPrompt->show();
    if (!events())
        return;

    // A letter of the strip.
    if (!speak(AlphabetHelp1, AlphabetHelp1Spanish) || !speak(LikeThis, LikeThisSpanish))
        return;
    m_letterText = QStringLiteral("A");
    LabLtr->setText(m_letterText);
    m_letterColour = LabSource[1]->foreColor();
    demonstrate(LabSource[1], 3);
    if (!going())
        return;
    ShowLetter(QStringLiteral("SinglePic"));
    if (!going())
        return;
    ShowPic(true);

    // The word, then the picture.
    if (!speak(AlphabetHelp3, AlphabetHelp3Spanish) || !speak(LikeThis, LikeThisSpanish))
        return;
    demonstrate(LabMain, 4);
    SayPrompt(SoundName);
    if (!speak(AlphabetHelp2, AlphabetHelp2Spanish) || !speak(LikeThis, LikeThisSpanish))
        return;
    demonstrate(Pic, 5);
    SayPrompt(SoundName);
    if (!events())
        return;

    // The translation, for the learners who have one.
    if (state().flags.ShowTranslations) {
        LabTranslate->show();
        if (!events() || !speak(AlphabetHelp4, AlphabetHelp4Spanish) || !speak(LikeThis, LikeThisSpanish))
            return;
        PointMouseAt(this, 6);
        QFont font = LabTranslate->font();
        font.setUnderline(true);
        LabTranslate->setFont(font);
        if (!events())
            return;
        SpeakTranslation();
    }
    if (!events())
        return;
    ClearTranslateUnderline();

    // The main button: it pauses and goes on.
    Lab[0]->setEnabled(true);
    if (!events() || !speak(AlphabetHelp5, AlphabetHelp5Spanish))
        return;
    SetMainButtonState(kPause);
    PointMouseAt(this, 0);
    Lab[1]->setEnabled(true);
    Lab[2]->setEnabled(true);
    ShowResourcePicture(Lab[0], QString::fromLatin1(klda::res::ButtonNext));
    if (!events() || !speak(AlphabetHelp6, AlphabetHelp6Spanish) || !events())
        return;

    // Paused: the next press of the main button goes on with the letter after the last one shown.
    SetMainButtonState(kGo);
    ShowAbcTitle();
    CurrChar->clear();
    Lab[0]->setEnabled(true);
    Tag = QStringLiteral("NotHelping");
    // The line said "Please listen." all through the tour; now it says how to go on.
    ShowButtonPrompt(0);
}

// --- Events ------------------------------------------------------------------------------------------

void Alphabet::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return; // a key that gives no character (Shift, an arrow, F1)
    Form_KeyPress(text.at(0).unicode());
}

void Alphabet::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager (Alt+F4): leave as with Esc.
    event->ignore();
    ReturnToMainProgram(this);
}

bool Alphabet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *control = static_cast<QWidget *>(watched);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool click = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton
                       && control->rect().contains(mouse->position().toPoint());
    const auto pressAndRelease = [&] {
        if (type == QEvent::MouseButtonPress)
            setBorder(control, true);
        else if (type == QEvent::MouseButtonRelease)
            setBorder(control, false);
    };

    for (int i = 0; i < 3; ++i) {
        if (control != Lab[i])
            continue;
        if (type == QEvent::MouseMove)
            Lab_MouseMove(i);
        else if (click)
            Lab_Click(i);
        return false;
    }
    for (int i = 1; i < int(LabSource.size()); ++i) {
        if (control != LabSource[i])
            continue;
        if (type == QEvent::MouseMove && m_pen)
            control->setCursor(*m_pen);
        pressAndRelease();
        if (click)
            LabSource_Click(i);
        return false;
    }
    if (control == LabMain) {
        if (type == QEvent::MouseMove && m_pen)
            control->setCursor(*m_pen);
        pressAndRelease();
        if (click)
            LabMain_Click();
    } else if (control == Pic) {
        if (type == QEvent::MouseMove && m_mainState == kGo && m_happyFace)
            control->setCursor(*m_happyFace);
        pressAndRelease();
        if (click)
            Pic_Click();
    } else if (control == LabTranslate) {
        if (type == QEvent::MouseMove && m_mainState == kGo && m_pen)
            control->setCursor(*m_pen);
        if (click)
            LabTranslate_Click();
    } else if (control == FormPic && type == QEvent::MouseMove) {
        FormPic_MouseMove();
    }
    return false;
}

} // namespace kld::alphabet
