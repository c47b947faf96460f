/*
 * Builds the first screen, fills it with the users' names and drives it by one timer whose tag
 * names the next step. The constructor lays out the controls and calls Form_Load, which arms the
 * timer; later ticks show the window, open the password box, speak reminders to an idle learner
 * and at last end the program. Choosing a name records the user in the shared state and starts
 * that chain again. Enter in the password box leads through BtnOK_Click to refuseEntry or
 * acceptPassword, and the latter swaps the box for the lesson list. Where a handler lets events
 * run through forms::letEventsRun, it goes no further if that returns false.
 */
#include "logon.h"

#include "learner_code.h"
#include "mbox.h"
#include "pictures.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "res_utilities.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"
#include "shared_state.h"
#include "startup.h"
#include "system_services.h"
#include "texts.h"
#include "user_prefs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace kld {

using platform::RuntimeError;

namespace {

using forms::calibri;

using forms::setTextColour;

// The keys the form's key handling sees: those that type a character, and Enter, Esc and
// Backspace, which have a character code of their own.
bool typesCharacter(const QKeyEvent &press)
{
    switch (press.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    // A Tab press carries a text of its own, so without this case the default branch would count
    // moving between the controls as typing.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        return !press.text().isEmpty();
    }
}

void speak(const texts::Prompt &prompt)
{
    SpeakPrompt(QString::fromUtf8(prompt.english), QString::fromUtf8(prompt.spanish));
}

} // namespace

// The factory is a local static handed out by reference, so it exists from the first call on,
// whatever the order in which other static objects are built. It is empty until one is assigned,
// which is why showDrill tests it before the call.
Logon::FormFactory &Logon::drillFormFactory()
{
    static FormFactory factory;
    return factory;
}

Logon::FormFactory &Logon::usersFormFactory()
{
    static FormFactory factory;
    return factory;
}

Logon::Logon(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Logon"));
    platform::setFormCaption(this, QStringLiteral("KLD"));
    // The window deletes itself when it is closed, so it must be created with new, and no pointer
    // to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    forms::registerForm(this);
    // Closing the window takes the same path as the shutdown button and ends the program.
    forms::leaveOnWindowClose(this, [this] { BtnRestart_Click(0); });
    // The controls must exist before Form_Load, which fills the name list, colours the boxes and
    // arms the timer.
    createControls();
    Form_Load();
}

// Defined here and not in the header, because the unique_ptr member can delete a System only where
// that class is complete.
Logon::~Logon() = default;

void Logon::createControls()
{
    setFixedSize(forms::twips(0, 0, 15120, 10200).size());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(background);
    platform::centreOnScreen(this);

    // Made before the other controls: Qt stacks later siblings on top, so the picture stays behind
    // them. rect() already has the fixed size set above.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);

    Label1[0] = forms::addLabel(this, QStringLiteral("Label1(0)"), QStringLiteral("Name"), forms::twips(3900, 4680, 2850, 420));
    Label1[1] = forms::addLabel(this, QStringLiteral("Label1(1)"), QStringLiteral("Password"), forms::twips(3900, 5310, 2850, 420));
    for (QLabel *label : Label1) {
        label->setFont(calibri(18));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    UserName = new QComboBox(this);
    UserName->setObjectName(QStringLiteral("UserName"));
    UserName->setGeometry(forms::twips(6900, 4680, 3600, 420));
    UserName->setFont(calibri(14));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(forms::twips(6885, 5310, 3600, 420));
    txtPassword->setFont(calibri(14));

    // Never holds a stored password: the check asks the data layer (see BtnOK_Click).
    txtPassword2 = new QLineEdit(this);
    txtPassword2->setObjectName(QStringLiteral("txtPassword2"));
    txtPassword2->hide();

    BtnOK = forms::addLabel(this, QStringLiteral("BtnOK"), QStringLiteral("OK"), forms::twips(10600, 5310, 1200, 420));
    // The label stays hidden, but its "Tag" property is in use: it remembers between key presses
    // that an entry has already been taken up (see txtPassword_KeyPress).
    BtnOK->hide();

    BtnCancel = forms::addLabel(this, QStringLiteral("BtnCancel"), QStringLiteral("Cancel"), forms::twips(7500, 7300, 2000, 500));
    BtnCancel->setFont(calibri(20.25));
    BtnCancel->setAlignment(Qt::AlignCenter);
    setTextColour(BtnCancel, Qt::white);

    LabStart[0] = forms::addLabel(this, QStringLiteral("LabStart(0)"), QStringLiteral("Enter Password"),
                            forms::twips(4560, 3600, 6000, 660));
    LabStart[0]->setFont(calibri(27.75));
    LabStart[0]->setAlignment(Qt::AlignCenter);
    LabStart[0]->setAutoFillBackground(true);
    QPalette white = LabStart[0]->palette();
    white.setColor(QPalette::Window, Qt::white);
    LabStart[0]->setPalette(white);

    cLanguage = forms::addLabel(this, QStringLiteral("cLanguage"), QStringLiteral("Language"), forms::twips(6900, 6000, 4000, 400));
    cLanguage->setFont(calibri(14));
    cLanguage->hide();

    // The list lies almost exactly where txtPassword is, so one of the two has to be hidden while
    // the other shows: DisableLessonChoice hides the list, and acceptPassword hides the box before
    // the list appears.
    Apps = new QComboBox(this);
    Apps->setObjectName(QStringLiteral("Apps"));
    Apps->setGeometry(forms::twips(6900, 5280, 3600, 420));
    Apps->setFont(calibri(14));
    Apps->hide();

    // Carries a user's number as text without being shown; LabStart_Click writes ChosenUserID into
    // it before asking whether the course is finished.
    UserID = forms::addLabel(this, QStringLiteral("UserID"), QStringLiteral("99"), {});
    UserID->hide();

    BtnRestart[0] = forms::addLabel(this, QStringLiteral("BtnRestart(0)"), {}, forms::twips(13500, 8610, 1200, 1200));
    BtnRestart[1] = nullptr;   // the screen has no button 1
    BtnRestart[2] = forms::addLabel(this, QStringLiteral("BtnRestart(2)"), {}, forms::twips(600, 8610, 1200, 1200));
    for (QLabel *button : {BtnRestart[0], BtnRestart[2]}) {
        button->setScaledContents(true);
        button->hide();
    }

    Timer1 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::tick, this, &Logon::Timer1_Timer);

    // currentIndexChanged also fires when code selects a name, so the name offered at the start
    // takes the same path as one picked by hand. Apps uses activated instead, which needs a user's
    // choice; filling the list in acceptPassword therefore opens no lesson.
    connect(UserName, &QComboBox::currentIndexChanged, this, [this] { UserName_Click(); });
    connect(Apps, &QComboBox::activated, this, [this] { Apps_Click(); });
    for (QWidget *control : std::initializer_list<QWidget *>{UserName, txtPassword, Apps, this})
        control->installEventFilter(this);
    // A QLabel has no clicked signal, so the labels that act as buttons are watched for the mouse
    // release in eventFilter.
    for (QLabel *clickable : {Label1[0], Label1[1], BtnCancel, LabStart[0], BtnRestart[0], BtnRestart[2]})
        clickable->installEventFilter(this);
    // While the name list is dropped down its view receives the keys, not the combo box, so the
    // view needs a filter of its own.
    UserName->view()->installEventFilter(this);
}

// --- Loading and the timer ------------------------------------------------------------------

void Logon::Form_Load()
{
    try {
        m_services = std::make_unique<System>();
        if (m_services->Resize_Form(this))
            FormPic->resize(width(), FormPic->height());
        DisableLessonChoice();
        // While this is set, UserName_Click stops after recording the user and the start label, so
        // a name selected during loading can't restart the timer. The Continue step clears it.
        LogonStarting = true;
        SetLanguageFlags();
        FillUserList();
        UsysPrefsInfoGet(this);
        LoadPicToControl(BtnRestart[0], QString::fromLatin1(res::ShutdownButton));
        // A white box by its palette: the same look as a style sheet saying "background: white",
        // without the style-sheet machinery that one sheet brings in for the whole program.
        QPalette white = txtPassword->palette();
        white.setColor(QPalette::Base, Qt::white);
        white.setColor(QPalette::Window, Qt::white);
        txtPassword->setPalette(white);
        LoadFormBackground(this);
        // The window is not shown here but by the Startup step, half a second later, when the
        // event loop is running.
        Timer1->setTag(QStringLiteral("Startup"));
        Timer1->setInterval(500);
    } catch (const RuntimeError &e) {
        endOnError(QStringLiteral(" at Logon "), e.number(), e.description());
    }
}

// One tick runs the step named by the tag, and each step but the last sets the tag and interval of
// its successor. Counted from Continue, an untouched screen speaks after 20 seconds, again after
// 10 more and ends the program after another 10, about 40 in all, plus the time the introduction
// takes. A tag with no step here, such as SelectName, lets the chain run out.
void Logon::Timer1_Timer()
{
    const forms::Step running(this);
    // Stopped before the work begins: a step may let events run, and another tick would then enter
    // the same step again. A step that wants a further tick sets the interval itself.
    Timer1->setInterval(0);
    const QString step = Timer1->tag();
    try {
        if (step == QLatin1String("Startup")) {
            LocalizeLogonCaptions();
            cLanguage->setText(state().LearnerLanguageName);
            cLanguage->show();
            show();
            // Typing goes to the password box at once, also when the set-up's last message is open.
            activateWindow();
            platform::setFormCaption(this, QStringLiteral("KLD_Logon"));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            Timer1->setTag(QStringLiteral("Continue"));
            Timer1->setInterval(100);
        } else if (step == QLatin1String("Continue")) {
            // Cleared before OfferStartupName, so that the name it selects goes through the whole
            // of UserName_Click.
            LogonStarting = false;
            EnablePasswordEntry(true);
            AskingForPassword = true;
            if (!QFile::exists(TempFile()))
                OfferStartupName(!introNarrates());
            // Set after OfferStartupName, because selecting a name there runs UserName_Click,
            // which points the timer back at Startup.
            Timer1->setTag(QStringLiteral("Continue2"));
            Timer1->setInterval(20000);
        } else if (introNarrates()) {
            // One voice at a time: a reminder waits until the introduction has been heard.
            Timer1->setTag(step);
            Timer1->setInterval(kIntroRetryMs);
        } else if (step == QLatin1String("Continue2")) {
            speak(texts::PromptIfYourName);
            Timer1->setTag(QStringLiteral("Continue3"));
            Timer1->setInterval(10000);
        } else if (step == QLatin1String("Continue3")) {
            speak(texts::PromptWaiting);
            Timer1->setTag(QStringLiteral("Quit"));
            Timer1->setInterval(10000);
        } else if (step == QLatin1String("Quit")) {
            speak(texts::PromptInactive);
            forms::endProgram();
        }
    } catch (const RuntimeError &e) {
        endOnError(QStringLiteral(" at T1 "), e.number(), e.description());
    }
}

// The clock starts at the first call that finds the window open, not when the window was opened.
// Once the limit is passed the answer is false even if the window is still there, so a forgotten
// introduction can't hold back the reminders for good.
bool Logon::introNarrates()
{
    if (!IsWindowOpen(QStringLiteral("Intro"))) {
        // Forgets the time measured so far, so that an introduction opened later gets the full
        // wait again.
        m_introHeardFor.invalidate();
        return false;
    }
    if (!m_introHeardFor.isValid())
        m_introHeardFor.start();
    return m_introHeardFor.elapsed() < kIntroWaitMs;
}

// Ends the program in every case; just the message depends on the error. A denied permission ends
// it silently, while number 5 with the place " at T1 " is shown as "5 at T1 " followed by the
// description.
void Logon::endOnError(const QString &place, int number, const QString &description)
{
    if (number != platform::err::PermissionDenied)
        platform::showSystemMessage(QString::number(number) + place + description);
    forms::endProgram();
}

// --- Keys and clicks --------------------------------------------------------------------------

bool Logon::Form_KeyPress(int key)
{
    // A return of true keeps the key from the control. While the password box is disabled this
    // covers Esc as well, so the question about quitting can't come up then.
    if (!txtPassword->isEnabled())
        return true;
    // Enter is let through for txtPassword_KeyPress and leaves the timer as it is, so pressing it
    // doesn't by itself stop the reminders.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return false;
    if (key == Qt::Key_Escape) {
        const forms::Step step(this);
        state().MessageText = texts::QuitQuestion.forCode(state().LearnerCode);
        ShowMBox(Modality::Modal);
        if (state().MessageAnswer) {
            hide();
            forms::endProgram();
        }
        // The key is used up even when the learner chooses to stay.
        return true;
    }
    // Timer1_Timer has no step of this name, so the first typed character ends the reminders and
    // the idle countdown. Choosing a name starts them again.
    Timer1->setTag(QStringLiteral("SelectName"));
    Timer1->setInterval(2000);
    return false;
}

void Logon::txtPassword_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // The tag works as a latch: an empty one lets Enter start a check, a set one makes Enter
    // merely clear it. refuseEntry empties it, so after a refusal the very next Enter tries again.
    if (BtnOK->property("Tag").toString().isEmpty()) {
        // Set before the call, since BtnOK_Click lets events run and a second Enter may arrive in
        // the middle of it.
        BtnOK->setProperty("Tag", QStringLiteral("AlreadyClicked"));
        BtnOK_Click();
    } else {
        BtnOK->setProperty("Tag", QString());
    }
}

void Logon::Form_Click()
{
    // After a right password the box is hidden, and a click on the background then moves no focus
    // away from the lesson list.
    if (txtPassword->isVisible() && txtPassword->isEnabled())
        txtPassword->setFocus();
}

void Logon::Label1_Click(int index)
{
    // The cast gives both branches a common type; pointers to a combo box and a line edit don't
    // convert to each other.
    QWidget *box = index == 0 ? static_cast<QWidget *>(UserName) : txtPassword;
    if (box->isVisible() && box->isEnabled())
        box->setFocus();
}

bool Logon::eventFilter(QObject *watched, QEvent *event)
{
    // Handled apart from the other controls, so that Esc in the open list doesn't bring up the
    // question about quitting. The focus change is put off to the event loop, because the list
    // closes only after this filter has let the key through.
    if (watched == UserName->view()) {
        // Esc closes the open name list; typing then goes where the password is asked for.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            QTimer::singleShot(0, this, [this] { Label1_Click(1); });
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        // The form's key handling sees the keys that type a character (Enter and Esc included);
        // Shift, Ctrl, Alt, Tab, arrows and function keys never stop the reminders.
        const bool swallowed = typesCharacter(*press) ? Form_KeyPress(press->key()) : !txtPassword->isEnabled();
        if (swallowed)
            return true;
        // The form is watched too, and a key its control ignores is passed up to it and comes
        // through here a second time. Testing for the box itself keeps one Enter from counting
        // twice, which would clear the latch just set.
        if (watched == txtPassword)
            txtPassword_KeyPress(press->key());
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == UserName)
        UserName_GotFocus();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label1[0] || watched == Label1[1])
            Label1_Click(watched == Label1[0] ? 0 : 1);
        else if (watched == BtnCancel)
            BtnCancel_Click();
        else if (watched == LabStart[0])
            LabStart_Click(0);
        else if (watched == BtnRestart[0])
            BtnRestart_Click(0);
        else if (watched == BtnRestart[2])
            BtnRestart_Click(2);
    }
    return QWidget::eventFilter(watched, event);
}

void Logon::mousePressEvent(QMouseEvent *)
{
    Form_Click();
}

// --- The name box -----------------------------------------------------------------------------

long Logon::selectedUserId() const
{
    // The number comes from the data stored with the entry by FillUserList; 0 means that no name
    // is selected.
    return UserName->currentIndex() >= 0 ? UserName->currentData().toLongLong() : 0;
}

void Logon::UserName_Click()
{
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    auto &s = state();
    s.CurrentUserID = selectedUserId();
    try {
        // A failure is dropped and the choice goes on, with the labels following whatever
        // LearnerCode holds at that point.
        UserLanguageGet();
    } catch (const RuntimeError &) {
    }
    AskingForPassword = true;
    SetStartLabel();
    if (LogonStarting)
        return;
    LabStart[0]->hide();
    BtnRestart[2]->hide();
    // The right to open the user administration ends with the change of name and has to be earned
    // by a new logon.
    m_adminLoggedOn = false;
    BtnOK->setProperty("Tag", QString());
    if (!forms::letEventsRun(this))
        return;
    cLanguage->setText(s.LearnerLanguageName);
    cLanguage->show();
    if (!forms::letEventsRun(this))
        return;
    EnablePasswordEntry(true);
    DisableLessonChoice();
    txtPassword->show();
    // Ten milliseconds later the Startup step puts the captions into the new learner's language
    // and the reminders begin afresh.
    Timer1->setTag(QStringLiteral("Startup"));
    Timer1->setInterval(10);
}

void Logon::UserName_GotFocus()
{
    // Going back to the name box discards what was typed, so a password entered for one name is
    // not tried with the next.
    BtnOK->setEnabled(false);
    txtPassword->clear();
}

// --- The OK step ------------------------------------------------------------------------------

void Logon::BtnOK_Click()
{
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    const long code = state().LearnerCode;
    platform::setFormCaption(this, QStringLiteral("KLD"));
    if (!forms::letEventsRun(this))
        return;
    const QString incorrect = texts::PromptIncorrectPassword.forCode(code);
    Label1[1]->setText(texts::Select.forCode(code));
    BtnOK->setText(texts::Start.forCode(code));
    AskingForPassword = false;
    SetStartLabel();
    // Fixed at this point: the password check, the stored preferences and a later reset of
    // progress all use this number, not the state of the name box at that time.
    ChosenUserID = selectedUserId();
    try {
        // No name, an empty password and a user without a stored password are refused without
        // counting as a wrong try. The data layer is asked last, when there is a name and a text
        // to ask about.
        const bool refused = UserName->currentIndex() < 0 || txtPassword->text().isEmpty()
            || !data::userHasPassword(ChosenUserID);
        if (refused) {
            refuseEntry(incorrect);
            return;
        }
        if (data::checkUserPassword(ChosenUserID, txtPassword->text())) {
            acceptPassword();
            return;
        }
        txtPassword->setFocus();
        if (!forms::letEventsRun(this))
            return;
        // The count belongs to the screen, not to a name: choosing another user doesn't set it
        // back. Three wrong passwords raise it from 0 to 3 and are refused; the fourth finds 3,
        // plays the goodbye and ends the program.
        if (WrongPasswordCount >= 3) {
            PlayPassingOver(*m_services, texts::PromptGoodbye.forCode(code));
            forms::endProgram();
            return;
        }
        ++WrongPasswordCount;
        txtPassword->clear();
        refuseEntry(incorrect);
    } catch (const RuntimeError &e) {
        state().MessageText = QStringLiteral("Error = %1 %2 Passcode is missing or incorrect!  Please try again.")
                                  .arg(e.number())
                                  .arg(e.description());
        ShowMBox(Modality::Modal);
        txtPassword->setFocus();
        SendKey(QStringLiteral("ESC"));
    }
}

void Logon::refuseEntry(const QString &incorrectPrompt)
{
    // Emptying the latch lets the next Enter start a new check.
    BtnOK->setProperty("Tag", QString());
    BtnOK->setEnabled(false);
    // A missing prompt is skipped: it never turns an entry into an error.
    PlayPassingOver(*m_services, incorrectPrompt);
    // The focus goes to what is still needed. Sending it to the name box also empties the
    // password, through UserName_GotFocus.
    if (!UserName->currentText().isEmpty())
        txtPassword->setFocus();
    else
        UserName->setFocus();
}

void Logon::acceptPassword()
{
    const long code = state().LearnerCode;
    BtnOK->setEnabled(false);
    if (!forms::letEventsRun(this))
        return;
    // Set again because an Enter pressed while events ran may have cleared it.
    BtnOK->setProperty("Tag", QStringLiteral("AlreadyClicked"));
    setTextColour(LabStart[0], QColor(255, 0, 0));
    if (SelectedUserIsAdmin()) {
        LoadPicToControl(BtnRestart[2], QString::fromLatin1(res::UsersButton));
        BtnRestart[2]->show();
        m_adminLoggedOn = true;
    }
    // No reminder and no idle end of the program may come while the learner is choosing a lesson.
    Timer1->setTag(QString());
    Timer1->setInterval(0);
    PlayPassingOver(*m_services, texts::PromptThankyou.forCode(code));
    const QString name = UserName->currentText();
    if (!UsysPrefsSet(QStringLiteral("UserName"), name, QStringLiteral("UserID"), qlonglong(ChosenUserID),
                      QStringLiteral("LastUserName"), name)) {
        // Not handed over: a lesson now would be played and stored for the learner recorded before.
        forms::endProgram();
        return;
    }
    m_services->UserUsysSecInfoSet(name, ChosenUserID);
    if (!forms::letEventsRun(this))
        return;
    txtPassword->hide();
    // A second logon on the same screen would otherwise list the lessons twice.
    Apps->clear();
    // Codes 1 and 2 take the text for code 1, the rest the text for code 3. The lesson is later
    // recognised by this very text, so it has to equal one of the forms that isDrillLesson and
    // isAlphabetLesson compare with.
    Apps->addItem(texts::Conversation.forCode(code == 1 || code == 2 ? 1 : 3));
    Apps->addItem(texts::Alphabet.forCode(code == 1 || code == 2 ? 1 : 3));
    Apps->setEnabled(true);
    setTextColour(Apps, QColor(0, 0, 255));
    if (!forms::letEventsRun(this))
        return;
    SendKey(QStringLiteral("F4"));
    ShowLessonChoice();
}

// --- Private operations -----------------------------------------------------------------------

void Logon::LocalizeLogonCaptions()
{
    const long code = state().LearnerCode;
    // Without a learner code in this range, as before a user is read, the captions stay as they
    // are, at first the English ones from createControls.
    if (code < 1 || code > 4)
        return;
    Label1[0]->setText(texts::Name.forCode(code));
    Label1[1]->setText(texts::Password.forCode(code));
    BtnCancel->setText(texts::Cancel.forCode(code));
}

void Logon::EnablePasswordEntry(bool flag)
{
    txtPassword->setEnabled(flag);
    UserName->setEnabled(flag);
    if (flag) {
        QCoreApplication::processEvents();
        txtPassword->setFocus();
        AskingForPassword = true;
    }
}

void Logon::DisableLessonChoice()
{
    // White on the label's white ground makes the text vanish while the label keeps its place;
    // SetStartLabel colours it blue again.
    setTextColour(LabStart[0], Qt::white);
    LabStart[0]->setEnabled(false);
    Apps->setEnabled(false);
    Apps->hide();
}

void Logon::OfferStartupName(bool speakPrompt)
{
    // A name already in the box is left alone. Otherwise setCurrentText selects the matching
    // entry, and if the stored name is no longer in the list the box stays empty and no prompt is
    // spoken.
    if (UserName->currentText().isEmpty()) {
        UserName->setCurrentText(state().StartupUserName);
        QCoreApplication::processEvents();
        UserName->setFocus();
    }
    if (!UserName->currentText().isEmpty() && speakPrompt) {
        QCoreApplication::processEvents();
        speak(texts::PromptEnterPassword);
    }
}

void Logon::FillUserList()
{
    // Filling the list selects nothing: no name choice is raised until a name is put in the box.
    const QSignalBlocker quiet(UserName);
    UserName->clear();
    // A database error is dropped: the list keeps the names read so far, perhaps none, and the
    // screen still opens.
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT Fullname, UserID, IsAdmin FROM Users;"), rs);
        for (; !rs.Eof(); rs.MoveNext())
            UserName->addItem(rs.value(QStringLiteral("Fullname")).toString(), rs.value(QStringLiteral("UserID")));
    } catch (const RuntimeError &) {
    }
    // Adding the first entry to an empty combo box makes it current, so the selection has to be
    // taken away again while the signals are still blocked.
    UserName->setCurrentIndex(-1);
}

void Logon::RefreshUserList()
{
    // Remembered by number, since the name may be what has changed. For a deleted user findData
    // gives -1, which leaves the box without a selection.
    const long shownId = selectedUserId();
    FillUserList();
    // The blocker inside FillUserList is gone by now. Without this one the selection would run
    // UserName_Click, which hides the lesson list and drops the administrator's logon.
    const QSignalBlocker quiet(UserName);
    UserName->setCurrentIndex(UserName->findData(qlonglong(shownId)));
}

bool Logon::SelectedUserIsAdmin()
{
    // A missing row, a mark other than 1 and a database error all count as no administrator.
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT UserID, IsAdmin FROM Users where UserID = ?"), rs,
                    {qlonglong(selectedUserId())});
        return rs.RecordCount() > 0 && wholeNumber(rs.value(QStringLiteral("IsAdmin"))) == 1;
    } catch (const RuntimeError &) {
        return false;
    }
}

// Uses AskingForPassword up: the flag picks the text and is cleared at the end. A caller that
// wants the request for the password must set it right before the call, or the label asks for a
// lesson instead.
void Logon::SetStartLabel()
{
    const long code = state().LearnerCode;
    LabStart[0]->setText(AskingForPassword ? texts::EnterPassword.forCode(code) : texts::SelectLesson.forCode(code));
    LabStart[0]->setEnabled(true);
    setTextColour(LabStart[0], QColor(0, 0, 255));
    AskingForPassword = false;
}

void Logon::ShowLessonChoice()
{
    // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
    Apps->setEnabled(true);
    Apps->show();
    Apps->setFocus();
}

} // namespace kld
