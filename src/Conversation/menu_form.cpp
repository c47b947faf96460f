/*
 * Loads the learner in the constructor and then shows one of two screens, chosen by
 * LastLevelFinished: the menu with its lesson buttons or the final screen. Both show themselves
 * first and unload the lesson form that handed back afterwards. Clicks and letter keys meet in
 * BtnRestart_Click, where a named step lets one press run at a time. Button 1, the leaving keys
 * and the window's close box all end in CloseToMainProgram, which hands over and ends the program.
 */
#include "menu_form.h"

#include "conns.h"
#include "conversation_mbox.h"
#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "listening_form.h"
#include "practice_form.h"
#include "requests.h"
#include "system.h"
#include "test_form.h"
#include "texts.h"
#include "utilities.h"

#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QKeyEvent>

namespace kld::conversation {

namespace {

const QString kFinished = QStringLiteral("Finished");
constexpr int kHintTop = 556;

} // namespace

Menu::Menu(QWidget *parent) : ConversationForm(QStringLiteral("Menu"), kHeightTwips, parent)
{
    // Listen at the far left, then Practice and Test; Close at the far right.
    placeButton(2, kLeftColumnTwips, bottomRowTwips());
    placeButton(0, kLeftColumnTwips + 900, bottomRowTwips());
    placeButton(3, kLeftColumnTwips + 1800, bottomRowTwips());
    placeButton(1, kRightColumnTwips, bottomRowTwips());
    // A value other than "Finished", so finalScreen() stays false until showFinalScreen() sets
    // that Tag.
    setTag(BtnRestart[1], QStringLiteral("Startup"));

    UserName->setGeometry(0, kNameTop, width(), 50);
    UserName->setFont(screenFont(26, true));
    UserName->setAlignment(Qt::AlignCenter);
    LabMain->setGeometry(220, kHintTop, 710, 34);
    forms::leaveOnWindowClose(this, [this] { CloseToMainProgram(); });
    Form_Load();
}

// RuntimeError is caught here, other exceptions pass through. The rest of the failing step is
// lost, so put into one call only what may be skipped together.
template <typename Step>
void Menu::guarded(Step &&step)
{
    try {
        step();
    } catch (const platform::RuntimeError &e) {
        state().MessageText = QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description());
        ShowMBox();
    }
}

void Menu::Form_Load()
{
    auto &s = state();
    // Copied before anything else runs: MessageText is shared, and an error in a guarded step
    // would overwrite the note that showMenu() compares.
    m_note = s.MessageText;
    for (QLabel *button : BtnRestart) {
        button->show();
        button->setEnabled(true);
    }
    yieldToEvents();
    guarded([this] {
        ReadLastUser(this);
        LoadUserSettings(this, QStringLiteral("Users"), QStringLiteral("MenuForm"));
    });
    platform::setCourseTitleSpanish(spanishInterface());
    if (s.LastLevelFinished == kLastLevel)
        showFinalScreen();
    else
        showMenu();
}

void Menu::showFinalScreen()
{
    const QString picture = QString::fromLatin1(spanishInterface() ? kldres::LevelFinishedOther : kldres::LevelFinished);
    // Two guarded calls, so that a background that cannot be loaded does not cost the Close button
    // its picture.
    guarded([&] { LoadFormPicture(this, picture, QStringLiteral("FormPic")); });
    guarded([this] {
        LoadControlPicture(BtnRestart[1], QString::fromLatin1(res::BtnClose));
        BtnRestart[1]->show();
    });
    // The moves are relative to the constructor's positions, so a second run would shift both
    // labels again. Unscaled, the name goes from 500 to 150 and the hint from 556 to 606.
    UserName->move(UserName->x(), UserName->y() - platform::onForm(this, kFinalNameRise));
    LabMain->move(LabMain->x(), LabMain->y() + platform::onForm(this, kFinalHintDrop));
    LabMain->hide();
    LabMain->setStyleSheet(LabMain->styleSheet() + QStringLiteral(" QLabel { color: red; }"));
    setTag(BtnRestart[1], kFinished);
    // Busy stays set on this screen, which is why BtnRestart_MouseMove asks finalScreen() too
    // before it refuses a hint.
    state().Busy = true;
    show();
    PointToControl(this, 1);
    // The lesson form that handed back goes too: its armed steps would go on speaking and moving
    // the pointer behind this screen.
    UnloadLessonForms();
}

void Menu::showMenu()
{
    state().Busy = false;
    LoadFormBackground(this);
    // In the order of the button numbers (0 Practice, 1 Close, 2 Listen, 3 Test), not in their
    // order on the screen.
    const std::array<const char *, 4> pictures{res::BtnPractice, res::BtnClose, res::BtnListen, res::BtnTest};
    for (int i = 0; i < 4; ++i)
        guarded([&] { LoadControlPicture(BtnRestart[i], QString::fromLatin1(pictures[i])); });
    yieldToEvents();
    show();
    yieldToEvents();
    UnloadLessonForms();
    System().PlayWave(QString::fromLatin1(kldres::Tick));
    // Decided by exclusion: the notes of Conversation and Test send the pointer to Practice (0);
    // any other note, an empty one included, sends it to Test (3).
    const bool backFromPractice = m_note != QLatin1String("ReturnToMenu Conversation")
                                  && m_note != QLatin1String("ReturnToMenu Test");
    PointToControl(this, backFromPractice ? 3 : 0);
    StartIdleTimer();
}

bool Menu::finalScreen() const
{
    return tag(BtnRestart[1]) == kFinished;
}

void Menu::BtnRestart_Click(int index)
{
    // One button at a time: a click or key that comes while a lesson loads is dropped.
    const forms::Step step(this, "MenuButton");
    if (!step.started())
        return;
    StopIdleTimer();
    QLabel *button = BtnRestart[index];
    button->setStyleSheet(pressedLook());
    System().PlayWave(QString::fromLatin1(kldres::Pause5));
    button->setStyleSheet({});
    // Events handled here can close the menu; on false no lesson is loaded.
    if (!forms::letEventsRun(this))
        return;
    switch (index) {
    case 0:
        forms::loadForm<Practice>(QStringLiteral("Practice"));
        break;
    case 1:
        CloseToMainProgram();
        break;
    case 2:
        forms::loadForm<Conversation>(QStringLiteral("Conversation"));
        break;
    case 3:
        forms::loadForm<Test>(QStringLiteral("Test"));
        break;
    default:
        break;
    }
}

// Joins the name, the joint, the key in quotes and the text in the interface's language. The index
// is a button number, so texts::MenuHints must keep the order of BtnRestart; outside 0 to 3 the
// hint is empty.
QString Menu::hintText(int index)
{
    if (index < 0 || index > 3)
        return {};
    const texts::MenuHint &hint = texts::MenuHints[index];
    const bool spanish = spanishInterface();
    const QChar key = QLatin1Char(spanish ? hint.spanishKey : hint.englishKey);
    return hint.name.forInterface() + texts::MenuJoint.forInterface() + QLatin1Char('"') + key + QLatin1Char('"')
           + QString::fromUtf8(spanish ? hint.spanishText : hint.englishText);
}

void Menu::BtnRestart_MouseMove(int index)
{
    if (state().Busy && !finalScreen())
        return;
    LabMain->setText(hintText(index));
    LabMain->show();
}

void Menu::FormPic_MouseMove()
{
    LabMain->hide();
}

// A key moves the pointer and then takes the same way as a click, so the one-press-at-a-time rule
// holds for it too.
void Menu::pressButton(int index)
{
    PointToControl(this, index);
    BtnRestart_Click(index);
}

bool Menu::Form_KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Q || key == Qt::Key_C) {
        CloseToMainProgram();
        return true;
    }
    // On the final screen the lesson keys are swallowed: reported as handled, with nothing done.
    if (finalScreen())
        return true;
    guarded([&] {
        switch (key) {
        case Qt::Key_L:
        case Qt::Key_E:
            pressButton(2);
            break;
        case Qt::Key_P:
            pressButton(0);
            break;
        case Qt::Key_R:
        case Qt::Key_T:
            pressButton(3);
            break;
        default:
            break;
        }
    });
    return true;
}

void Menu::CloseToMainProgram()
{
    // The step needs a name of its own, because button 1 comes here while the "MenuButton" step is
    // still running. A second request during the close, such as Esc, is dropped.
    const forms::Step step(this, "Close");
    if (!step.started())
        return;
    try {
        StopIdleTimer();
        UnloadLessonForms();
    } catch (const platform::RuntimeError &) {
        // Errors are passed over: the learner is handed back all the same.
    }
    // No window of this program may carry the main program's caption "KLD" any longer.
    platform::setFormCaption(this, kFinished);
    ReturnToMainProgram();
    if (forms::isFormLoaded(QStringLiteral("Menu")))
        forms::unloadForm(this);
    // Comes last, when the learner has been handed over and the form unloaded.
    forms::endProgram();
}

} // namespace kld::conversation
