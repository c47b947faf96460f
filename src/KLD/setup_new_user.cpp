/*
 * Starts a course that may lack an administrator: StartSetup queries the database and either hands
 * on to Main or creates a form that collects language, name and password. Timer1 shows the form
 * and its instructions; then eventFilter and onFocusChanged turn keys and focus moves into field
 * checks. Installing checks the rules again, asks, writes the row and reads it back, and leaves
 * the closing message and Main to Timer2. Messages travel through the shared state: MessageText is
 * set before ShowMBox, and MessageAnswer is read after a modal box. The language is kept there
 * too, as LearnerCode.
 */
#include "setup_new_user.h"

#include "kld_resources.h"
#include "learner_code.h"
#include "mbox.h"
#include "platform/files.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/data/data_access.h"
#include "shared/data/first_administrator.h"
#include "shared/data/person_name.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"
#include "shared_state.h"
#include "startup.h"
#include "system_services.h"
#include "texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace kld {

using platform::RuntimeError;
namespace err = platform::err;

namespace {

// The name and password numbers double as indexes into the Password array, as Lab_Click uses them,
// so they must stay in step with the controls.
constexpr int kNameField = 1;
constexpr int kPasswordField = 2;
constexpr int kLanguageField = 0;
// Applies to the name and the password alike; QString::size counts UTF-16 units, so a character
// outside the basic plane counts as two.
constexpr int kMinimumLength = 4;

using forms::arial;

// Bytes that are no readable picture give a null pixmap, just as a caught error does, so callers
// set the result without a test.
QPixmap pictureOf(const char *name)
{
    QPixmap picture;
    try {
        picture.loadFromData(platform::loadResource(QString::fromLatin1(name)));
    } catch (const RuntimeError &) {
        // The content check makes sure the pictures are there; a missing one leaves the control bare.
    }
    return picture;
}

// Qt reports the main key as Key_Return and the keypad's as Key_Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A tick of Timer1 reports a failing step in the system's message box and goes on with the next.
template <typename Step>
void runTimerStep(Step step)
{
    // The error ends here, so the caller's next runTimerStep still runs; exceptions of other types
    // pass through.
    try {
        step();
    } catch (const RuntimeError &e) {
        ShowSetupStepFailure(e);
    }
}

} // namespace

// --- Field rules ------------------------------------------------------------------------------

bool SetupNameRefused(const QString &name)
{
    // The first test also catches an empty name and one without letters: "ANNA LEE" and "1234 5"
    // equal their upper case and are refused, while "Anna Lee" goes on to the other tests. The
    // check of people's names gets the trimmed text, which is the form that InstallFirstUser
    // writes.
    return name == name.toUpper() || name.size() < kMinimumLength || !name.contains(QLatin1Char(' '))
        || !data::isAcceptablePersonName(name.trimmed());
}

bool SetupPasswordRefused(const QString &password)
{
    return password.size() < kMinimumLength || password.contains(QLatin1Char(' '));
}

bool KeepsTypedCapitals(const QString &name)
{
    // The match is case-sensitive and may lie anywhere in the name: "Ann McKay" stays as typed,
    // while "ann mckay" has no match and becomes "Ann Mckay".
    return name.contains(QLatin1String("Mc")) || name.contains(QLatin1String("MC"))
        || name.contains(QLatin1String("O'"));
}

QString CapitalizedFullName(const QString &name)
{
    // Trimming comes first so that the first space found lies between two words. With a leading
    // blank, " john smith" would split at position 0 into an empty first word and "John smith".
    const QString trimmed = name.trimmed();
    const auto capitalized = [](const QString &word) {
        return word.left(1).toUpper() + word.mid(1).toLower();
    };
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space < 0)
        return capitalized(trimmed);
    return capitalized(trimmed.left(space)) + QLatin1Char(' ') + capitalized(trimmed.mid(space + 1));
}

void ShowSetupStepFailure(const RuntimeError &e)
{
    platform::showSystemMessage(QStringLiteral("%1  %2").arg(e.number()).arg(e.description()),
                                QStringLiteral("The Quorvin Method"), platform::SystemMessageIcon::Critical);
}

// --- The installer's start --------------------------------------------------------------------

void StartSetup()
{
    // Declared outside the try so that Main and the form start after it: an error raised by them
    // is not taken for a failed query.
    bool hasAdministrator = false;
    try {
        data::Recordset admins;
        data::GetRS(QStringLiteral("SELECT UserID FROM Users WHERE IsAdmin = 1"), admins);
        hasAdministrator = admins.RecordCount() > 0;
    } catch (const RuntimeError &e) {
        // Without a connection GetConn has shown why already.
        if (e.number() != err::ConnectionUnusable)
            platform::showSystemMessage(e.message());
        forms::endProgram();
        return;
    }
    // No pointer to the form is kept, because it deletes itself when closed (WA_DeleteOnClose) and
    // comes on screen by its own first Timer1 tick.
    if (hasAdministrator)
        Main();
    else
        new SetupNewUser;
}

// --- The form ---------------------------------------------------------------------------------

SetupNewUser::SetupNewUser(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SetupNewUser"));
    platform::setFormCaption(this, QStringLiteral("KLD"));
    setAttribute(Qt::WA_DeleteOnClose);
    forms::registerForm(this);
    // Closing the window takes the same path as Escape, so it asks the quit question first.
    forms::leaveOnWindowClose(this, [this] { Form_KeyPress(Qt::Key_Escape); });
    m_services = std::make_unique<System>();
    // The controls must exist before Form_Load, which sets the tag and interval of Timer1.
    createControls();
    Form_Load();
}

SetupNewUser::~SetupNewUser()
{
    // The controls go after this body, and their focus moves as they do: the slot must not run on
    // a form that is no longer this form.
    disconnect(qApp, &QApplication::focusChanged, this, &SetupNewUser::onFocusChanged);
}

void SetupNewUser::createControls()
{
    setFixedSize(forms::twips(0, 0, 14955, 9900).size());
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);
    platform::centreOnScreen(this);

    // Created before the other children so that it lies at the bottom: Qt stacks later siblings
    // above earlier ones.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);

    // A light card under the captions and boxes, so that the slate captions read on the picture.
    m_fieldPanel = new QFrame(this);
    m_fieldPanel->setObjectName(QStringLiteral("FieldPanel"));
    m_fieldPanel->setGeometry(forms::twips(4080, 4380, 6660, 2250));
    m_fieldPanel->setStyleSheet(QStringLiteral(
        "QFrame#FieldPanel { background: rgba(240, 243, 244, 225); border-radius: 12px; }"));

    const QColor slate(92, 120, 133);
    const auto caption = [&](const QString &name, const QString &text, const QRect &place) {
        QLabel *label = forms::addLabel(this, name, text, place);
        label->setFont(arial(14.25));
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, slate);
        label->setPalette(palette);
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release. It acts on
        // Lab(0) and Lab(1); the language caption is watched too but has no action.
        label->installEventFilter(this);
        return label;
    };
    LabLevel[8] = caption(QStringLiteral("LabLevel(8)"), texts::SetupLanguageCaption, forms::twips(4380, 4710, 1695, 330));
    Lab[0] = caption(QStringLiteral("Lab(0)"), texts::Name.english, forms::twips(4380, 5280, 1695, 300));
    Lab[1] = caption(QStringLiteral("Lab(1)"), texts::Password.english, forms::twips(4380, 5835, 1695, 300));

    cLanguage = new QComboBox(this);
    cLanguage->setObjectName(QStringLiteral("cLanguage"));
    cLanguage->setGeometry(forms::twips(5835, 4665, 4575, 450));
    cLanguage->setFont(arial(14.25));
    // Each entry carries its learner code as item data, which cLanguage_LostFocus reads back; the
    // entry at index 0 holds code 1, the one at index 3 holds code 4.
    for (long code = 1; code <= 4; ++code)
        cLanguage->addItem(LearnerLanguageDisplayName(code), qlonglong(code));
    // A combo box selects its first entry when one is added to an empty list; -1 takes that back,
    // and the handlers read a negative index as no language chosen.
    cLanguage->setCurrentIndex(-1);

    Password[1] = new QLineEdit(this);
    Password[1]->setObjectName(QStringLiteral("Password(1)"));
    Password[1]->setGeometry(forms::twips(5850, 5235, 4545, 480));
    Password[2] = new QLineEdit(this);
    Password[2]->setObjectName(QStringLiteral("Password(2)"));
    Password[2]->setGeometry(forms::twips(5850, 5805, 4545, 480));
    Password[2]->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {Password[1], Password[2]})
        box->setFont(arial(14.25));

    const std::array<QRect, 2> buttonPlaces = {forms::twips(720, 8280, 855, 975), forms::twips(13440, 8280, 855, 975)};
    for (int i = 0; i < 2; ++i) {
        Cmd[i] = new QPushButton(this);
        Cmd[i]->setObjectName(forms::arrayName(QStringLiteral("Cmd"), i));
        Cmd[i]->setGeometry(buttonPlaces[i]);
        Cmd[i]->setIconSize(buttonPlaces[i].size() - QSize(6, 6));
        Cmd[i]->setFocusPolicy(Qt::StrongFocus);
    }
    // Stays off until EnableInstall, which runs when the password box gains the focus or its
    // password is accepted.
    Cmd[0]->setEnabled(false);
    Cmd[1]->setIcon(pictureOf(res::ShutdownButton));
    showLanguagePictures();

    // The calls form a chain, each starting from the control that ended the one before; a new
    // control has to be linked in at its place.
    setTabOrder(cLanguage, Password[1]);
    setTabOrder(Password[1], Password[2]);
    setTabOrder(Password[2], Cmd[0]);
    setTabOrder(Cmd[0], Cmd[1]);

    Timer1 = new platform::FormTimer(this);
    Timer2 = new platform::FormTimer(this);
    connect(Timer1, &platform::FormTimer::tick, this, &SetupNewUser::Timer1_Timer);
    connect(Timer2, &platform::FormTimer::tick, this, &SetupNewUser::Timer2_Timer);

    // A click whose focus a validation refused (the focus went back) does nothing.
    connect(Cmd[0], &QPushButton::clicked, this, [this] {
        if (m_refusedFocus != Cmd[0])
            Cmd_Click(0);
        // A press on the button moves the focus before the click arrives. If validation refuses
        // that move, the click that follows is dropped once, and clearing the mark here lets the
        // next one count.
        m_refusedFocus = nullptr;
    });
    connect(Cmd[1], &QPushButton::clicked, this, [this] { Cmd_Click(1); });
    // The signal belongs to the whole application, so the slot itself has to sort out moves that
    // do not concern this form.
    connect(qApp, &QApplication::focusChanged, this, &SetupNewUser::onFocusChanged);
    // The form is watched as well as its controls, so Escape works when the form itself has the
    // focus.
    for (QWidget *control : std::initializer_list<QWidget *>{this, cLanguage, Password[1], Password[2], Cmd[0], Cmd[1]})
        control->installEventFilter(this);
}

// The background and the install button in the language chosen (English until one is).
void SetupNewUser::showLanguagePictures()
{
    const bool spanish = !IsEnglishInterface();
    FormPic->setPixmap(pictureOf(spanish ? res::SetupBackgroundSpanish : res::SetupBackground));
    Cmd[0]->setIcon(pictureOf(spanish ? res::InstallButtonSpanish : res::InstallButton));
}

void SetupNewUser::SpeakLocalPrompt(const QString &english, const QString &spanish, const QVariant &)
{
    const QString name = state().LearnerCode < 3 ? english : spanish;
    if (!name.isEmpty())
        m_services->PlayWaveLocal(name);
}

// --- Start sequence and completion ------------------------------------------------------------

void SetupNewUser::Form_Load()
{
    // Code 0 means that no language is set yet; 1 matches the entry that the Startup step selects.
    if (state().LearnerCode == 0)
        state().LearnerCode = 1;
    Timer1->setTag(QStringLiteral("Startup"));
    Timer1->setInterval(100);
}

// The tag names the step to run, and each step sets the next tag and interval: Startup leads to
// Continue, which shows the instructions and sets "1". No branch answers to "1", so that tick
// leaves the interval at 0 and the sequence ends.
void SetupNewUser::Timer1_Timer()
{
    // Holds the form for the length of the tick, because the steps let events run and a close in
    // the meantime must not delete the form under them.
    const forms::Step running(this);
    Timer1->setInterval(0);
    const QString step = Timer1->tag();
    if (step == QLatin1String("End")) {
        forms::endProgram();
    } else if (step == QLatin1String("Startup")) {
        runTimerStep([this] {
            show();
            activateWindow();
        });
        runTimerStep([this] { Cmd[0]->setEnabled(false); });
        runTimerStep([this] {
            cLanguage->setCurrentIndex(cLanguage->findText(LearnerLanguageDisplayName(1)));
            // Moved quietly, since this first focus is the form's doing and no field has been
            // left.
            moveFocusQuietly(cLanguage);
        });
        // On false the sequence stops: neither a new tag nor a new interval is set.
        if (!forms::letEventsRun(this))
            return;
        Timer1->setTag(QStringLiteral("Continue"));
        Timer1->setInterval(500);
    } else if (step == QLatin1String("Continue")) {
        runTimerStep([this] { ShowSetupInstructions(); });
        if (!forms::letEventsRun(this))
            return;
        Timer1->setTag(QStringLiteral("1"));
        Timer1->setInterval(500);
    }
}

void SetupNewUser::ShowSetupInstructions()
{
    state().MessageText = texts::SetupInstructions;
    ShowMBox(Modality::Modeless);
}

void SetupNewUser::Timer2_Timer()
{
    const forms::Step running(this);
    // Cleared before the work, so the lengthy Install step is not started again by the same timer
    // while its message lets events run.
    Timer2->setInterval(0);
    if (Timer2->tag() == QLatin1String("Install")) {
        state().MessageText = texts::SetupDone;
        hide();
        ShowMBox(Modality::Modeless);
        forms::letEventsRun(this);
        // The start routine runs also when the set-up is closing meanwhile: the administrator
        // exists now, and the logon is where the course goes on.
        Main();
        close();   // takes effect when this step returns
    }
    Timer2->setTag(QString());
}

// --- Field rules on the form ------------------------------------------------------------------

bool SetupNewUser::ValidateSetupField(int field)
{
    // True means refused here, and the callers pass that on as "key swallowed" or skip
    // EnableInstall.
    if (field == kNameField) {
        const QString name = Password[1]->text();
        if (SetupNameRefused(name)) {
            ShowSetupFieldError(kNameField);
            return true;
        }
        if (!KeepsTypedCapitals(name)) {
            CapitalizeFullName();
            // A plain setFocus, not a quiet one: the move goes through onFocusChanged to
            // Password_GotFocus, which enables the install button.
            Password[2]->setFocus();
        }
        return false;
    }
    if (field == kPasswordField && SetupPasswordRefused(Password[2]->text())) {
        ShowSetupFieldError(kPasswordField);
        // The refused text is hidden by the echo mode and cannot be corrected by eye, so it is
        // typed again from the start.
        Password[2]->clear();
        return true;
    }
    return false;
}

void SetupNewUser::CapitalizeFullName()
{
    Password[1]->setText(CapitalizedFullName(Password[1]->text()));
}

void SetupNewUser::ShowSetupFieldError(int field)
{
    auto &s = state();
    // The language case moves no focus itself; when the list is being left, onFocusChanged puts it
    // back.
    if (field == kLanguageField) {
        s.MessageText = texts::SetupLanguageMissing;
    } else if (field == kNameField) {
        s.MessageText = texts::SetupNameRefused;
        moveFocusQuietly(Password[1]);
    } else {
        s.MessageText = texts::SetupPasswordRefused;
        moveFocusQuietly(Password[2]);
    }
    // A modeless box does not wait for an answer, so the caller goes on, and returns its refusal,
    // while the message is still open.
    ShowMBox(Modality::Modeless);
    forms::letEventsRun(this);
}

void SetupNewUser::EnableInstall()
{
    // An enabled button does not mean that the fields are in order: it is switched on as soon as
    // the password box is entered, and rulesRefuse makes the full check at the click. The prompt
    // plays again on each call.
    Cmd[0]->setEnabled(true);
    SpeakLocalPrompt(QString::fromLatin1(res::ToInstall), QString::fromLatin1(res::ToInstallSpanish));
}

// --- Events -----------------------------------------------------------------------------------

bool SetupNewUser::Form_KeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    const forms::Step step(this);
    state().MessageText = texts::SetupQuitQuestion;
    ShowMBox(Modality::Modal);
    // The modal box has been answered by now, so MessageAnswer belongs to this question.
    if (state().MessageAnswer)
        forms::endProgram();
    // Escape counts as handled even when the person stays, so the control with the focus does not
    // get it.
    return true;
}

bool SetupNewUser::cLanguage_KeyPress(int key)
{
    if (!isEnter(key))
        return false;
    // Leaving the list this way raises its handlers in onFocusChanged, and there
    // cLanguage_LostFocus stores the language.
    if (cLanguage->currentIndex() >= 0)
        Password[1]->setFocus();
    else
        ShowSetupFieldError(kLanguageField);
    return true;
}

bool SetupNewUser::cLanguage_Validate()
{
    if (cLanguage->currentIndex() >= 0)
        return false;
    ShowSetupFieldError(kLanguageField);
    return true;
}

void SetupNewUser::cLanguage_LostFocus()
{
    if (cLanguage->currentIndex() < 0)
        return;
    // The code goes into the shared state first, because the two calls after it are given no
    // language as an argument.
    state().LearnerCode = cLanguage->currentData().toLongLong();
    SetLanguageFlags();
    showLanguagePictures();
}

bool SetupNewUser::Name_KeyPress(int key)
{
    // The result serves two purposes: a refused name swallows Enter, an accepted one lets the key
    // go on to the box.
    if (isEnter(key))
        return ValidateSetupField(kNameField);
    // A typed name is corrected with Backspace; only an empty box goes back to the language list.
    if (key == Qt::Key_Backspace && Password[1]->text().isEmpty()) {
        cLanguage->setFocus();
        return true;
    }
    return false;
}

void SetupNewUser::Password_GotFocus()
{
    // Tab or a click leaves the name box without Enter, so the capitals are set here too. Doing it
    // twice is harmless: "John Smith" comes out unchanged.
    const QString name = Password[1]->text();
    if (name.isEmpty())
        ValidateSetupField(kNameField);
    else if (!KeepsTypedCapitals(name))
        CapitalizeFullName();
    EnableInstall();
}

bool SetupNewUser::Password_KeyPress(int key)
{
    if (isEnter(key)) {
        if (!ValidateSetupField(kPasswordField))
            EnableInstall();
        return true;
    }
    // The filter sees the key before the box does, so the Backspace that deletes the last
    // character stays in the box; the next one finds it empty and goes back to the name.
    if (key == Qt::Key_Backspace && Password[2]->text().isEmpty()) {
        Password[1]->setFocus();
        return true;
    }
    return false;
}

bool SetupNewUser::Password_Validate()
{
    if (Password[2]->text().size() < kMinimumLength) {
        // Too short a password is refused by ValidateSetupField for certain, so its result is not
        // read; the call is there for the message and for emptying the box.
        ValidateSetupField(kPasswordField);
        return true;
    }
    EnableInstall();
    return false;
}

void SetupNewUser::Lab_Click(int index)
{
    // Lab(0) leads to Password(1) and Lab(1) to Password(2). It is an ordinary focus move, so
    // leaving the language list this way is still validated.
    Password[index == 0 ? kNameField : kPasswordField]->setFocus();
}

void SetupNewUser::Cmd_GotFocus(int index)
{
    if (index == 1) {
        forms::endProgram();
        return;
    }
    // A first look that sends the person back to an empty name or a short password; the complete
    // rules wait for the click.
    if (Password[1]->text().isEmpty()) {
        moveFocusQuietly(Password[1]);
        ValidateSetupField(kNameField);
    } else if (Password[2]->text().size() < kMinimumLength) {
        moveFocusQuietly(Password[2]);
        ValidateSetupField(kPasswordField);
    }
}

void SetupNewUser::Cmd_Click(int index)
{
    const forms::Step step(this);
    if (index == 0)
        InstallFirstUser();
    else
        forms::endProgram();
}

// --- Installing the first administrator -------------------------------------------------------

// The language, name and password rules, checked again before anything is asked or written.
bool SetupNewUser::rulesRefuse()
{
    // Tests the stored code, not the list, because the stored one is written with the
    // administrator. Only the first rule broken is reported, in the order language, name,
    // password.
    const long code = state().LearnerCode;
    if (code < 1 || code > 4) {
        ShowSetupFieldError(kLanguageField);
        return true;
    }
    if (SetupNameRefused(Password[1]->text())) {
        ShowSetupFieldError(kNameField);
        return true;
    }
    if (SetupPasswordRefused(Password[2]->text())) {
        ShowSetupFieldError(kPasswordField);
        Password[2]->clear();
        return true;
    }
    return false;
}

void SetupNewUser::InstallFirstUser()
{
    // One installation at a time: a second click while the first one asks or writes does nothing.
    const forms::Step step(this, "Install");
    // The test of started comes first, so a second click ends without running the rules and
    // without another error message.
    if (!step.started() || rulesRefuse())
        return;
    auto &s = state();
    s.MessageText = texts::SetupConfirm.forCode(s.LearnerCode);
    ShowMBox(Modality::Modal);
    // Nothing has been written up to here, so a "no" leaves the form as it was.
    if (!s.MessageAnswer)
        return;
    try {
        const qint64 id = data::addFirstAdministrator(Password[1]->text().trimmed(), s.LearnerCode,
                                                      Password[2]->text());
        // An id of 0 reports that an administrator exists already, which StartSetup had not found
        // when it opened this form.
        if (id == 0) {
            failInstallation(texts::SetupAlreadyInstalled);
            return;
        }
        data::Recordset admin;
        // Reads the new row back by its id and requires the administrator mark before the set-up
        // counts as done.
        data::GetRS(QStringLiteral("Select UserName, IsAdmin From Users WHERE IsAdmin=1 and UserID=?;"), admin, {id});
        if (admin.RecordCount() == 0) {
            failInstallation(texts::SetupFailed);
            return;
        }
        // The closing steps wait for a Timer2 tick, so this function and its "Install" step have
        // ended before the form is hidden and Main runs.
        Timer2->setTag(QStringLiteral("Install"));
        Timer2->setInterval(500);
    } catch (const RuntimeError &) {
        failInstallation(texts::SetupFailed);
    }
}

void SetupNewUser::failInstallation(const QString &message)
{
    state().MessageText = message;
    // Modal, so the message is read before the program ends; endProgram returns, which is why
    // callers leave at once after this call.
    ShowMBox(Modality::Modal);
    forms::endProgram();
}

// --- Focus: validation on leaving, then lost and gained --------------------------------------

void SetupNewUser::moveFocusQuietly(QWidget *control)
{
    // A counter and not a flag, because calls nest: onFocusChanged raises it to 1 around
    // validation, an error message inside moves the focus here at 2, and coming back to 1 keeps
    // the outer part quiet. It works because setFocus raises focusChanged before it returns.
    ++m_quietFocus;
    control->setFocus();
    --m_quietFocus;
}

// Runs the handlers of a focus move between two controls of this form. Moves to or from another
// window (a message box) raise none, and neither do the form's own corrections.
void SetupNewUser::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_quietFocus || !old || !now || old->window() != this || now->window() != this || old == now)
        return;
    const forms::Step step(this);
    // Validation may show a box and move the focus; those moves must not start this handler
    // afresh.
    ++m_quietFocus;
    const bool refused = validateOnLeaving(old, now);
    --m_quietFocus;
    if (refused) {
        m_refusedFocus = now;
        // A refused password has already taken the focus back through ShowSetupFieldError, a
        // refused language has not; the test covers both.
        if (QApplication::focusWidget() != old && old->isEnabled())
            moveFocusQuietly(old);
        return;
    }
    m_refusedFocus = nullptr;
    // The loss is handled before the gain: on a move from the list to the password box the new
    // language is stored first, so the prompt played by EnableInstall is in that language.
    lostFocus(old);
    gotFocus(now);
}

// The password is checked on the way forward only: going back to correct the name or the
// language never waits for a password.
bool SetupNewUser::validateOnLeaving(QWidget *control, QWidget *next)
{
    if (control == cLanguage)
        return cLanguage_Validate();
    if (control == Password[2] && next != Password[1] && next != cLanguage)
        return Password_Validate();
    // The name box can be left with any text; its rules are applied on Enter and again at
    // installation.
    return false;
}

void SetupNewUser::lostFocus(QWidget *control)
{
    if (control == cLanguage)
        cLanguage_LostFocus();
}

void SetupNewUser::gotFocus(QWidget *control)
{
    if (control == Password[2])
        Password_GotFocus();
    else if (control == Cmd[0])
        Cmd_GotFocus(0);
    else if (control == Cmd[1])
        Cmd_GotFocus(1);
}

bool SetupNewUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The handlers show boxes and let events run: the form stays until they are done.
        const forms::Step step(this);
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Comes before the controls' own handlers, so Escape has the same meaning wherever the
        // focus is.
        if (Form_KeyPress(key))
            return true;
        if (watched == cLanguage)
            return cLanguage_KeyPress(key);
        if (watched == Password[1])
            return Name_KeyPress(key);
        if (watched == Password[2])
            return Password_KeyPress(key);
        if ((watched == Cmd[0] || watched == Cmd[1]) && isEnter(key)) {
            // A push button outside a dialog answers to Space but not to Enter. Using click sends
            // the key through the clicked signal, and so through the same test for a refused focus
            // as the mouse.
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Lab[0] || watched == Lab[1])
            Lab_Click(watched == Lab[0] ? 0 : 1);
    }
    return QWidget::eventFilter(watched, event);
}

// --- Files written at installation ------------------------------------------------------------

QString SetupNewUser::GetInstallFileName(int number)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("Select * From UsysFiles WHERE Number = ?;"), rs, {number});
    // A number without a row raises an error instead of giving an empty name, which stops the
    // whole run in INSTALL_NEW_FILES.
    if (rs.RecordCount() == 0)
        throw RuntimeError(err::NoCurrentRecord);
    return rs.value(QStringLiteral("FileName")).toString();
}

void SetupNewUser::INSTALL_NEW_FILES()
{
    // One try surrounds the whole loop, so the first failure ends it. Files written before that
    // stay, and a later run passes over them and goes on with those still absent.
    try {
        const QString folder = platform::programFolder();
        if (!QDir().mkpath(folder))
            throw RuntimeError(err::PathNotFound);
        for (int number = 101; number <= 120; ++number) {
            const QString name = GetInstallFileName(number);
            // Only a plain name joins the folder: nothing is written outside it.
            if (!platform::isPlainFileName(name))
                throw RuntimeError(err::BadFileName);
            const QString path = folder + QLatin1Char('/') + name;
            // Both tests are needed: exists follows a link and is false when its target is gone,
            // while isSymLink still sees the link.
            if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
                continue;
            const QByteArray bytes = platform::loadResource(QString::number(number));
            // Created afresh or not at all: an existing file (or link) is never written over.
            QFile file(path);
            // NewOnly makes the open fail if the file has appeared since the test above. Comparing
            // the count and flushing bring a short or failed write to light here, while it can
            // still be reported.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()
                || !file.flush())
                throw RuntimeError(err::PathFileAccess, file.errorString());
        }
    } catch (const RuntimeError &e) {
        platform::showSystemMessage(QStringLiteral("%1  at INSTALL_NEW_FILES on 3-17-22 %2").arg(e.number()).arg(e.description()));
        const QString report = platform::courseFolder() + QStringLiteral("/RES Problem 0.txt");
        platform::replaceFile(report, (report + QStringLiteral("At INSTALL_NEW_FILES error")).toUtf8());
    }
}

} // namespace kld
