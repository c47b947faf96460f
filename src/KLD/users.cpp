// The user administration: its controls, loading, the user list, showing a user's record in that
// user's language, the enabled states, the field labels' spoken help, the keys and the timer.
#include "users.h"

#include "kld_resources.h"
#include "learner_code.h"
#include "logon.h"
#include "pictures.h"
#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "program_messages.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"
#include "shared_state.h"
#include "system_services.h"
#include "texts.h"
#include "user.h"
#include "user_prefs.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace kld {

using platform::RuntimeError;

namespace {

// Three of these values are tags of the form itself. Startup means the program is filling the
// fields, so MarkRecordChanged ignores what happens. Ready means a user's record is shown and
// edits count. NewRecord means AddUser has opened a blank record.
const QString kStartup = QStringLiteral("Startup");
const QString kReady = QStringLiteral("Ready");
const QString kNewRecord = QStringLiteral("NewRecord");
// This mark sits on the add button, BtnRestart[2], not on the form, and differs from kNewRecord by
// its space. While it is set, Leave asks whether to save and cUserName_Click loads no other user.
const QString kChangedMark = QStringLiteral("New Record");
const char *const kTag = "Tag";

using forms::calibri;

using forms::setTextColour;

void setBackground(QWidget *widget, const QColor &colour)
{
    // Text boxes take their background from Base and lists that cannot be edited may take theirs
    // from Button, depending on the style, so both roles are set.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

// A step that may fail is passed over: the form goes on with its next step.
template <typename Step>
void passingOver(Step step)
{
    // Only RuntimeError is swallowed; other exceptions go on to the caller. Whatever the step did
    // before it failed stays done, so a list being filled may end up empty or partly filled.
    try {
        step();
    } catch (const RuntimeError &) {
    }
}

// The learner code as the form's captions read it: English for codes below 3.
long code()
{
    return state().LearnerCode;
}

} // namespace

// The controls must exist before Form_Load, which fills them. A constructor cannot report a
// refusal, so Form_Load leaves it in m_refused. Closing the window is routed to the done button,
// so the question about unsaved changes is asked there too.
Users::Users(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Users"));
    platform::setFormCaption(this, QStringLiteral("KLD"));
    setAttribute(Qt::WA_DeleteOnClose);
    forms::registerForm(this);
    forms::leaveOnWindowClose(this, [this] { BtnRestart_Click(3); });
    createControls();
    Form_Load();
}

Users::~Users()
{
    // The controls go after this body, and their focus moves as they do: the slot must not run on
    // a form that is no longer a Users form.
    disconnect(qApp, &QApplication::focusChanged, this, &Users::onFocusChanged);
}

void Users::createControls()
{
    setFixedSize(forms::twips(0, 0, 10980, 7140).size());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    platform::centreOnScreen(this);

    // The picture is created first because later siblings are stacked above earlier ones; created
    // last it would cover the fields.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);

    const auto fieldLabel = [this](int index, const QString &text, const QRect &place) {
        QLabel *label = forms::addLabel(this, forms::arrayName(QStringLiteral("Lab"), index), text, place);
        label->setFont(calibri(15.75));
        setTextColour(label, QColor(128, 64, 0));
        label->setAttribute(Qt::WA_TranslucentBackground);
        // A QLabel has no click signal, so the clicks on the labels reach Lab_Click through
        // eventFilter.
        label->installEventFilter(this);
        return label;
    };
    const auto textBox = [this](const QString &name, const QRect &place) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setGeometry(place);
        box->setFont(calibri(15.75));
        box->installEventFilter(this);
        // textEdited is sent for the user's typing but not for setText, so GetRec can fill the
        // boxes without marking the record as changed. Code that sets text on the user's behalf
        // must call MarkRecordChanged itself, as Form_KeyDown does.
        connect(box, &QLineEdit::textEdited, this, &Users::MarkRecordChanged);
        return box;
    };
    const auto list = [this](const QString &name, const QRect &place) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setGeometry(place);
        box->setFont(calibri(15.75));
        box->installEventFilter(this);
        return box;
    };

    Lab[9] = fieldLabel(9, texts::SelectUser, forms::twips(1470, 1815, 2505, 405));
    cUserName = list(QStringLiteral("cUserName"), forms::twips(4200, 1755, 5145, 480));
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPointSizeF(15.75);
    cUserName->setFont(arial);
    setBackground(cUserName, QColor(255, 255, 128));

    Lab[0] = fieldLabel(0, QString::fromUtf8(texts::UserNameLabel.english), forms::twips(1470, 2385, 2505, 405));
    UserName = textBox(QStringLiteral("UserName"), forms::twips(4200, 2280, 5145, 495));
    Lab[1] = fieldLabel(1, QString::fromUtf8(texts::PasswordLabel.english), forms::twips(1470, 2940, 2505, 405));
    Password = textBox(QStringLiteral("Password"), forms::twips(4200, 2880, 1590, 495));
    Password->setEchoMode(QLineEdit::Password);
    Lab[2] = fieldLabel(2, QString::fromUtf8(texts::AdministratorLabel.english), forms::twips(1470, 3540, 1770, 390));
    Administrator = list(QStringLiteral("Administrator"), forms::twips(4200, 3480, 1080, 510));
    Level = forms::addLabel(this, QStringLiteral("Level"), texts::LevelCaption, forms::twips(7320, 3540, 1410, 390));
    Level->setFont(calibri(15.75));
    setTextColour(Level, QColor(128, 64, 0));
    NextLevel = textBox(QStringLiteral("NextLevel"), forms::twips(8820, 3480, 500, 540));
    NextLevel->setFont(calibri(18));
    setTextColour(NextLevel, Qt::red);
    // The validator restrains typing only. A level written with setText, as GetRec does, is not
    // checked against 0 to 80.
    NextLevel->setValidator(new QIntValidator(0, 80, NextLevel));
    Lab[3] = fieldLabel(3, QString::fromUtf8(texts::LanguageLabel.english), forms::twips(1470, 4110, 2385, 390));
    cLanguage = list(QStringLiteral("cLanguage"), forms::twips(4200, 4050, 5145, 510));
    Lab[4] = fieldLabel(4, QString::fromUtf8(texts::MaxTenseLabel.english), forms::twips(1470, 4680, 2505, 405));
    MaxTenseAllowed = list(QStringLiteral("MaxTenseAllowed"), forms::twips(4200, 4620, 5145, 510));

    // The index is the button's number in BtnRestart_Click, not its place in the row. Element 0 of
    // BtnRestart stays null, which is why loops over the buttons run from 1 to 3. Form_Load
    // replaces these captions with ones in the shown user's language.
    const struct {
        int index;
        const char *caption;
        QRect place;
    } buttons[] = {{2, "Add User", forms::twips(600, 6000, 1620, 540)},
                   {1, "  Delete  ", forms::twips(4688, 6000, 1605, 540)},
                   {3, "  Done", forms::twips(9180, 6000, 1140, 540)}};
    for (const auto &button : buttons) {
        QLabel *label = forms::addLabel(this, forms::arrayName(QStringLiteral("BtnRestart"), button.index),
                                        QString::fromUtf8(button.caption), button.place);
        label->setFont(calibri(21.75));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        BtnRestart[button.index] = label;
    }

    // The id 0 stands for a record not yet stored: AddUser puts it back to 0, and
    // IsRecordIncomplete looks for a stored password only when the id is above 0.
    UserID = forms::addLabel(this, QStringLiteral("UserID"), QStringLiteral("0"));
    LabUserName = forms::addLabel(this, QStringLiteral("LabUserName"), QStringLiteral("Username"));
    MaxTense = forms::addLabel(this, QStringLiteral("MaxTense"), QStringLiteral("0"));
    NextTense = new QLineEdit(QStringLiteral("Present"), this);
    NextTense->setObjectName(QStringLiteral("NextTense"));
    Score[0] = forms::addLabel(this, QStringLiteral("Score(0)"), QStringLiteral("0"));
    GrammarFinished = forms::addLabel(this, QStringLiteral("GrammarFinished"), QStringLiteral("0"));
    ConvLastLevelFinished = forms::addLabel(this, QStringLiteral("ConvLastLevelFinished"), QStringLiteral("0"));
    LetterDropLevelFinished = forms::addLabel(this, QStringLiteral("LetterDropLevelFinished"), QStringLiteral("0"));
    WordDropStartLevel = new QLineEdit(QStringLiteral("0"), this);
    WordDropStartLevel->setObjectName(QStringLiteral("WordDropStartLevel"));
    WordDropLevelFinished = new QLineEdit(QStringLiteral("0"), this);
    WordDropLevelFinished->setObjectName(QStringLiteral("WordDropLevelFinished"));
    MaxWordDropLevel = new QLineEdit(QStringLiteral("1"), this);
    MaxWordDropLevel->setObjectName(QStringLiteral("MaxWordDropLevel"));
    // Child widgets appear together with their parent unless they were hidden explicitly, so these
    // value holders are hidden one by one.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             UserID, LabUserName, MaxTense, NextTense, Score[0], GrammarFinished, ConvLastLevelFinished,
             LetterDropLevelFinished, WordDropStartLevel, WordDropLevelFinished, MaxWordDropLevel})
        hidden->hide();

    Timer1 = new platform::FormTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &platform::FormTimer::tick, this, &Users::Timer1_Timer);

    // A pick in a list, by the mouse or the keyboard; the form's own selections call the same
    // handlers itself (selectEntry).
    connect(cUserName, &QComboBox::activated, this, &Users::cUserName_Click);
    connect(Administrator, &QComboBox::activated, this, &Users::Administrator_Click);
    connect(cLanguage, &QComboBox::activated, this, &Users::cLanguage_Click);
    connect(MaxTenseAllowed, &QComboBox::activated, this, &Users::MaxTenseAllowed_Click);
    // This signal reports focus changes in the whole application, other windows included;
    // onFocusChanged picks out those that leave this form's name box for one of its lists.
    connect(qApp, &QApplication::focusChanged, this, &Users::onFocusChanged);
}

// --- Loading --------------------------------------------------------------------------------

bool Users::openedByAdministrator() const
{
    for (QWidget *form : forms::loadedForms()) {
        const auto *candidate = qobject_cast<const Logon *>(form);
        if (!candidate || !candidate->adminLoggedOn())
            continue;
        try {
            data::Recordset rs;
            data::GetRS(QStringLiteral("SELECT IsAdmin FROM Users WHERE UserID = ?"), rs,
                        {qlonglong(candidate->ChosenUserID)});
            return rs.RecordCount() > 0 && rs.value(QStringLiteral("IsAdmin")).toInt() == 1;
        } catch (const RuntimeError &) {
            return false;
        }
    }
    return false;
}

void Users::Form_Load()
{
    if (!openedByAdministrator()) {
        program_messages::show(texts::AdministratorsOnly.forCode(code()), true);
        // The flag is set before unloading because the constructor still returns a form to its
        // caller, whose show() must then have no effect.
        m_refused = true;
        forms::unloadForm(this);
        return;
    }
    m_user = std::make_unique<User>();
    // The tag must be Startup before any list is filled: selectEntry runs the same handlers as a
    // pick by the user, and these would otherwise mark the record as changed.
    setTag(this, kStartup);
    FillMaxTenseList();
    {
        const QSignalBlocker quiet(cLanguage);
        cLanguage->clear();
        // The learner code is kept as the entry's data, and GetRec searches by it rather than by
        // row: code 3, for example, is in row 2.
        for (long learnerCode = 1; learnerCode <= 4; ++learnerCode)
            cLanguage->addItem(QString::fromUtf8(texts::UserListLanguages[learnerCode - 1]), qlonglong(learnerCode));
        // An empty list selects its first entry as soon as one is added; -1 takes that back, so no
        // language shows until a record is loaded.
        cLanguage->setCurrentIndex(-1);
    }
    if (cLanguage->count() < 3) {
        program_messages::show(texts::LanguageListProblem, true);
        m_refused = true;
        forms::unloadForm(this);
        return;
    }
    const QString background = QString::fromLatin1(code() < 3 ? res::UsersBackground : res::UsersBackgroundSpanish);
    passingOver([&] { LoadControlPicture(this, background, QStringLiteral("FormPic")); });
    // The user list must be filled first, because ShowNewestUser ends by selecting the user in it.
    // That selection finds the tag Startup, so it loads nothing and only sets Ready. The selection
    // made by UpdateUserButtons then finds Ready and loads the record once more.
    PopulateUserName();
    ShowNewestUser();
    UpdateUserButtons();
    // The captions keep the language of the user shown first while the form is loaded.
    const long captionCode = code() == 1 || code() == 2 ? 1 : 3;
    BtnRestart[1]->setText(texts::DeleteButton.forCode(captionCode));
    BtnRestart[2]->setText(texts::AddUserButton.forCode(captionCode));
    BtnRestart[3]->setText(texts::DoneButton.forCode(captionCode));
    // The captions differ in length between the languages, so each button is fitted to its new
    // text.
    for (int i = 1; i <= 3; ++i)
        BtnRestart[i]->adjustSize();
    // The first tick comes after two seconds and goes to the second half of Timer1_Timer, since
    // this tag is not NewUserAdded. That handler sets the interval to 0.
    Timer1->setTag(kStartup);
    Timer1->setInterval(2000);
}

// show() and hide() both go through this virtual method, so the test covers every ordinary way of
// showing the form.
void Users::setVisible(bool visible)
{
    // A refused opening never shows the form.
    QWidget::setVisible(visible && !m_refused);
}

void Users::showEvent(QShowEvent *event)
{
    // Over the logon, and the keys come here.
    QWidget::showEvent(event);
    raise();
    activateWindow();
}

// --- The user list and the record -------------------------------------------------------------

bool Users::IsNotStartup() const
{
    return tagOf(this) != kStartup;
}

// Rebuilds the list with each user's id as the entry's data and leaves nothing selected; the
// form's own callers select the shown user afterwards. The name box goes back to the name GetRec
// last loaded, so a name typed since then is lost. On the first call that is still the placeholder
// text, which ShowNewestUser replaces.
void Users::PopulateUserName()
{
    {
        const QSignalBlocker quiet(cUserName);
        cUserName->clear();
        passingOver([this] {
            data::Recordset rs;
            data::GetRS(QStringLiteral("SELECT FullName, UserID FROM Users;"), rs);
            for (; !rs.Eof(); rs.MoveNext())
                cUserName->addItem(rs.value(QStringLiteral("FullName")).toString(), rs.value(QStringLiteral("UserID")));
        });
        cUserName->setCurrentIndex(-1);
    }
    forms::letEventsRun(this);
    UserName->setText(LabUserName->text());
}

// The newest user is the one with the highest UserID: of the ids 2, 5 and 9 it shows 9. With no
// rows or a failed read the fields keep their values, and GetRec runs for the id already there.
void Users::ShowNewestUser()
{
    passingOver([this] {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT FullName, UserID FROM Users ORDER BY UserID DESC;"), rs);
        if (rs.RecordCount() == 0)
            return;
        UserName->setText(rs.value(QStringLiteral("FullName")).toString());
        UserID->setText(QString::number(wholeNumber(rs.value(QStringLiteral("UserID")))));
    });
    forms::letEventsRun(this);
    GetRec();
    selectShownUser();
}

// Loads the record whose id is in UserID; the callers set UserID and UserName first. An id that
// cannot be parsed becomes -1. If no row is found it returns early and leaves the lists and
// captions as they were, but the name has by then been remembered.
void Users::GetRec()
{
    auto &s = state();
    LabUserName->setText(UserName->text());
    // This is the name Esc goes back to and the one CheckUserName compares with, until the box
    // next gets the focus and SelectActiveText stores its text anew.
    setTag(UserName, UserName->text());
    bool found = false;
    passingOver([&] {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs,
                    {data::parseId(UserID->text()).value_or(-1)});
        if (rs.RecordCount() == 0)
            return;
        found = true;
        m_shownUserIsAdmin = rs.value(QStringLiteral("IsAdmin")).toInt() == 1;
        s.LearnerCode = wholeNumber(rs.value(QStringLiteral("LearningLanguage")));
        const QVariant level = rs.value(QStringLiteral("REZStartLevel"));
        // A level below 1 counts as 1: an empty field gives 1, a stored 0 gives 1, and a stored 12
        // stays 12.
        s.CurrentLevel = level.isNull() ? 1 : std::max(1, int(wholeNumber(level)));
        NextLevel->setText(QString::number(s.CurrentLevel));
        // A stored password is never shown: the box is for a new one.
        Password->clear();
        s.TenseLimit = wholeNumber(rs.value(QStringLiteral("MaxTenseAllowed")));
    });
    if (!found)
        return;
    // The order from here on matters. The learner code must be set before the captions are chosen,
    // and LocalizeUserLabels refills the tense list and clears its selection, so the tense can be
    // selected only after it.
    selectEntry(cLanguage, cLanguage->findData(qlonglong(s.LearnerCode)));
    GetSetStatusInfo();
    LocalizeUserLabels();
    FillAdministratorList();
    // The stored limit is written first so that it stands even when no entry matches its name.
    // When one does, MaxTenseAllowed_Click writes that entry's number here again.
    MaxTense->setText(QString::number(s.TenseLimit));
    long tense = s.TenseLimit;
    selectEntry(MaxTenseAllowed, MaxTenseAllowed->findText(GetTenseName(tense)));
}

void Users::cUserName_Click()
{
    // A pick loads a record only when the shown one has no change mark, the form is not filling
    // itself and an entry is really selected. With unsaved changes the fields stay as they are,
    // although the list shows another name.
    if (tagOf(BtnRestart[2]) != kChangedMark && tagOf(this) != kStartup && cUserName->currentIndex() >= 0) {
        // Startup covers the load, so the selections GetRec makes in the other lists do not count
        // as changes.
        setTag(this, kStartup);
        UserID->setText(QString::number(cUserName->currentData().toLongLong()));
        UserName->setText(cUserName->currentText());
        GetRec();
    }
    // Ready is set even when nothing was loaded. This is what ends the Startup phase begun in
    // Form_Load or DeleteUser, once the shown user is found in the list.
    setTag(this, kReady);
}

void Users::LocalizeUserLabels()
{
    const long learnerCode = code();
    // The order must match Lab[0] to Lab[4]. Lab[9], the caption of the user list, is not among
    // them and keeps its text here.
    const texts::Bilingual *captions[] = {&texts::UserNameLabel, &texts::PasswordLabel, &texts::AdministratorLabel,
                                          &texts::LanguageLabel, &texts::MaxTenseLabel};
    for (int i = 0; i < 5; ++i) {
        Lab[i]->setText(captions[i]->forCode(learnerCode));
        // A label grows to fit its caption but never shrinks: one 160 wide whose text needs 190
        // becomes 190, and stays so when a shorter caption follows.
        Lab[i]->resize(std::max(Lab[i]->width(), Lab[i]->sizeHint().width()), Lab[i]->height());
    }
    FillMaxTenseList();
}

void Users::FillMaxTenseList()
{
    // This call has to come first, because the loop reads state().TenseNames. The names are used
    // from element 1 to 16, and each entry carries its number as data for MaxTenseAllowed_Click.
    SetTenseArray();
    {
        const QSignalBlocker quiet(MaxTenseAllowed);
        MaxTenseAllowed->clear();
        for (int n = 1; n <= 16; ++n)
            MaxTenseAllowed->addItem(state().TenseNames[n], n);
        MaxTenseAllowed->setCurrentIndex(-1);
    }
    forms::letEventsRun(this);
}

bool Users::administratorListEnabled() const
{
    if (tagOf(this) == kNewRecord)
        return true;
    // The only administrator keeps the right, whichever way the form got to show them.
    return CountUsers() >= 2 && !(m_shownUserIsAdmin && CountAdmins() < 2);
}

void Users::FillAdministratorList()
{
    const QString yes = texts::Yes.forCode(code());
    // The choice comes from the stored right and not from the list's earlier selection, which
    // clear() removes. It uses the same strings as the entries, so findText matches in either
    // language.
    const QString chosen = m_shownUserIsAdmin ? yes : QString::fromLatin1(texts::No);
    Administrator->setEnabled(administratorListEnabled());
    {
        const QSignalBlocker quiet(Administrator);
        Administrator->clear();
        Administrator->addItem(yes, 1);
        Administrator->addItem(QString::fromLatin1(texts::No), 0);
        Administrator->setCurrentIndex(-1);
    }
    selectEntry(Administrator, Administrator->findText(chosen));
    forms::letEventsRun(this);
}

void Users::setDeleteEnabled(bool enabled)
{
    BtnRestart[1]->setEnabled(enabled);
    QPalette palette = BtnRestart[1]->palette();
    palette.setColor(QPalette::WindowText, enabled ? QColor(Qt::black) : QColor(192, 192, 192));
    // The line before sets the colour for all states, the disabled one included, so the grey for
    // the disabled state has to be set again after it.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(192, 192, 192));
    BtnRestart[1]->setPalette(palette);
}

void Users::UpdateUserButtons()
{
    const int users = CountUsers();
    Administrator->setEnabled(administratorListEnabled());
    // The last remaining user cannot be deleted, nor can a record that AddUser has begun and
    // nobody has saved.
    setDeleteEnabled(users >= 2 && tagOf(this) != kNewRecord);
    // This is more than a selection: through cUserName_Click it loads the record again when the
    // form is Ready and has no change mark, which also works out the administrator list's state
    // anew.
    selectShownUser();
}

// Selects an entry as the program does, which runs the list's click handling as a pick would.
void Users::selectEntry(QComboBox *list, int index)
{
    // A search that found nothing gives -1. The old selection then stays and no handler runs; for
    // the user list that also means the form's tag does not move to Ready.
    if (index < 0)
        return;
    {
        // The lists are connected through activated, which setCurrentIndex does not send, so the
        // handler is called by hand below.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    if (list == cUserName)
        cUserName_Click();
    else if (list == Administrator)
        Administrator_Click();
    else if (list == cLanguage)
        cLanguage_Click();
    else if (list == MaxTenseAllowed)
        MaxTenseAllowed_Click();
}

// The user list shows the user whose record is shown (found by id, so that two users of the same
// name are never mistaken for each other).
void Users::selectShownUser()
{
    int index = -1;
    if (const auto id = data::parseId(UserID->text()))
        index = cUserName->findData(qlonglong(*id));
    // The name is tried only when the id is not in the list. It selects the first entry with
    // exactly that text, so it cannot tell two users of the same name apart.
    if (index < 0)
        index = cUserName->findText(UserName->text());
    selectEntry(cUserName, index);
}

// --- Spoken help, focus, keys and the timer ---------------------------------------------------

void Users::Lab_Click(int index)
{
    // Elements 5 to 8 of Lab are never created, so a valid index may still hold a null pointer.
    if (index < 0 || index >= int(Lab.size()) || !Lab[index])
        return;
    const forms::Step step(this, kUserStep);
    if (!step.started())
        return;
    passingOver([&] {
        setTextColour(Lab[index], Qt::white);
        if (!forms::letEventsRun(this))
            return;
        // The rows follow the label numbers 0 to 4. The name label leads to the user list, not to
        // the name box.
        const struct {
            QWidget *field;
            texts::Prompt prompt;
        } help[] = {{cUserName, texts::PromptSetUserName}, {Password, texts::PromptSetPassword},
                    {Administrator, texts::PromptSetAdmin},  {cLanguage, texts::PromptSetLanguage},
                    {MaxTenseAllowed, texts::PromptMaxTense}};
        // Label 9 has no row in the table, so for it the step ends after the change of colour;
        // reading on would go past the end of the array.
        if (index > 4)
            return;
        help[index].field->setFocus();
        if (help[index].field == Password)
            Password->selectAll();
        SpeakPrompt(QString::fromUtf8(help[index].prompt.english), QString::fromUtf8(help[index].prompt.spanish));
        forms::letEventsRun(this);
    });
}

// Runs when a field gets the focus and keeps the text it held then as its tag. For the name box
// this is what Esc restores.
void Users::SelectActiveText(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->selectAll();
        setTag(box, box->text());
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        setTag(list, list->currentText());
    }
}

void Users::Form_KeyDown(int key)
{
    if (key < Qt::Key_F1 || key > Qt::Key_F5 || QApplication::focusWidget() != UserName)
        return;
    // The keys F1 to F5 have consecutive codes, so the difference is the index: F3 gives 2, which
    // is í. The letter goes to the end of the name, wherever the cursor stands.
    static const QString accented[] = {QStringLiteral("á"), QStringLiteral("é"), QStringLiteral("í"),
                                       QStringLiteral("ó"), QStringLiteral("ú")};
    UserName->setText(UserName->text() + accented[key - Qt::Key_F1]);
    UserName->setCursorPosition(int(UserName->text().size()));
    MarkRecordChanged();
}

// Returning true makes eventFilter hold the key back from the field that has the focus, so a list
// or text box does not act on Enter or Esc as well.
bool Users::Form_KeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter on a complete new record leaves the form, with the question whether to save it.
        if (tagOf(this) == kNewRecord && !Password->text().isEmpty())
            BtnRestart_Click(3);
        else
            Password->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Esc in the name box takes back the name typed since the box got the focus; elsewhere it
        // leaves the form as the done button does.
        if (QApplication::focusWidget() == UserName && UserName->text() != tagOf(UserName))
            UserName->setText(tagOf(UserName));
        else
            BtnRestart_Click(3);
        return true;
    }
    return false;
}

void Users::Timer1_Timer()
{
    const forms::Step step(this);
    // The tag tells the timer's two uses apart: the end of the program after a new user was saved,
    // and the single tick after loading. In both the interval is set to 0 before the work begins.
    if (Timer1->tag() == QLatin1String("NewUserAdded")) {
        Timer1->setInterval(0);
        forms::endProgram();
        return;
    }
    Timer1->setInterval(0);
    passingOver([this] {
        GetSetStatusInfo();
        MovePointerTo(this, 6);
    });
}

// Keys reach the form itself only when none of its controls has the focus.
void Users::keyPressEvent(QKeyEvent *event)
{
    // A key that a field ignores travels up to its parent after the filter has already offered it
    // to Form_KeyPress; the focus test keeps it from being handled twice.
    if (QApplication::focusWidget() == this || !QApplication::focusWidget())
        Form_KeyPress(event->key());
}

bool Users::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Form_KeyDown never consumes the key, so Form_KeyPress gets each one as well, F1 to F5
        // included.
        Form_KeyDown(key);
        if (Form_KeyPress(key))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // While the name check hands the focus back, the tag must not be renewed: it would take
        // over the refused name, and Esc could no longer bring back the earlier one.
        if (!m_validating && (watched == UserName || watched == Password || watched == cLanguage
                              || watched == MaxTenseAllowed))
            SelectActiveText(static_cast<QWidget *>(watched));
        break;
    case QEvent::MouseButtonPress:
        // A mere click in one of these boxes counts as a change, so leaving afterwards asks
        // whether to save even if nothing was typed.
        if (watched == UserName || watched == Password || watched == NextLevel)
            MarkRecordChanged();
        break;
    case QEvent::MouseButtonRelease:
        for (int i = 0; i < int(Lab.size()); ++i) {
            if (Lab[i] && watched == Lab[i])
                Lab_Click(i);
        }
        for (int i = 1; i <= 3; ++i) {
            // An event filter sees a disabled label's mouse events before the label itself
            // discards them, so the enabled state has to be tested here.
            if (watched == BtnRestart[i] && BtnRestart[i]->isEnabled())
                BtnRestart_Click(i);
        }
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // A label button is underlined while the mouse is over it.
        for (int i = 1; i <= 3; ++i) {
            if (watched == BtnRestart[i]) {
                QFont font = BtnRestart[i]->font();
                font.setUnderline(event->type() == QEvent::Enter);
                BtnRestart[i]->setFont(font);
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QString Users::tagOf(const QWidget *control) const
{
    // The tag is a dynamic Qt property. A control that never got one gives an empty string, so an
    // add button without a tag counts as having no changes.
    return control->property(kTag).toString();
}

void Users::setTag(QWidget *control, const QString &tag)
{
    control->setProperty(kTag, tag);
}

} // namespace kld
