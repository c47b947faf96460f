#pragma once
// SetupNewUser: the first-run set-up. On a course without an administrator the person who installs
// it chooses the language to learn, types a first and last name and a password, and confirms; the
// form writes the first administrator and the hand-over row, then runs the program's start routine,
// which opens the logon at that administrator's password.
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kld::platform {
class FormTimer;
class RuntimeError;
}

namespace kld {

class System;

// The set-up's field rules, apart from the form.
// A name is refused when it reads the same in capitals (all capitals, or no letters), is shorter
// than 4 characters or has no space, or fails the course's check of people's names
// (shared/data/person_name.h: control characters, direction overrides, length).
bool SetupNameRefused(const QString &name);
// A password is refused when it is shorter than 4 characters or holds a space.
bool SetupPasswordRefused(const QString &password);
// Names with "Mc", "MC" or "O'" keep their capitals as typed.
bool KeepsTypedCapitals(const QString &name);
// "jOHN smith" -> "John Smith": the first word and the rest after its first space, each with an
// initial capital and the rest in lower case ("ANA maria lopez" -> "Ana Maria lopez"). A single
// word gets an initial capital alone.
QString CapitalizedFullName(const QString &name);

// A failing step of the start sequence (Timer1) in the system's message box: the number, two blanks
// and the description, with the critical icon, titled with the course's name.
void ShowSetupStepFailure(const platform::RuntimeError &e);

// The installer's start routine: the set-up form when the course has no administrator yet, the
// main program's start routine (Main) when it has one.
void StartSetup();

class SetupNewUser : public QWidget {
    Q_OBJECT
public:
    explicit SetupNewUser(QWidget *parent = nullptr);
    ~SetupNewUser() override;

    // Plays the English recording for learner codes below 3, else the Spanish one (when named);
    // failures are passed over. The third value has no effect.
    void SpeakLocalPrompt(const QString &english, const QString &spanish, const QVariant &unused = {});
    // Writes the program's numbered resources 101 to 120 into SRC/ under the names that UsysFiles
    // gives them: plain file names only, never over an existing file.
    static void INSTALL_NEW_FILES();

    // Event handlers, callable from tests.
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    bool Form_KeyPress(int key);          // true when the key is swallowed
    bool cLanguage_KeyPress(int key);
    bool cLanguage_Validate();            // true keeps the focus in the list
    void cLanguage_LostFocus();
    bool Name_KeyPress(int key);          // Password(1)
    void Password_GotFocus();             // Password(2)
    bool Password_KeyPress(int key);
    bool Password_Validate();             // true keeps the focus in the password box
    void Lab_Click(int index);
    void Cmd_GotFocus(int index);
    void Cmd_Click(int index);

    // Controls.
    QLabel *FormPic;
    std::array<QLabel *, 9> LabLevel{};   // only LabLevel(8), the language list's caption
    QComboBox *cLanguage;
    std::array<QLabel *, 2> Lab;
    std::array<QLineEdit *, 3> Password{}; // Password(1) the name, Password(2) the password
    std::array<QPushButton *, 2> Cmd;
    platform::FormTimer *Timer1;
    platform::FormTimer *Timer2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void showLanguagePictures();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool validateOnLeaving(QWidget *control, QWidget *next);
    void lostFocus(QWidget *control);
    void gotFocus(QWidget *control);
    void moveFocusQuietly(QWidget *control);

    static QString GetInstallFileName(int number);
    void EnableInstall();
    void CapitalizeFullName();
    bool ValidateSetupField(int field);
    void InstallFirstUser();
    void ShowSetupInstructions();
    void ShowSetupFieldError(int field);
    bool rulesRefuse();
    void failInstallation(const QString &message);

    std::unique_ptr<System> m_services;
    QFrame *m_fieldPanel = nullptr;
    int m_quietFocus = 0;              // focus moves of the form's own steps raise no handler
    QWidget *m_refusedFocus = nullptr; // the control whose focus a validation just refused
};

} // namespace kld
