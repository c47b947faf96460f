#pragma once
// Users: the administrator's screen for the users of the course. It shows one user's record at a
// time (name, password, administrator right, learner code, highest tense, grammar start level) in
// that user's language, offers the list of all users, and adds, deletes and saves users. The logon
// opens it, over itself, for an administrator who has logged on.
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kld::platform {
class FormTimer;
}

namespace kld {

class User;

class Users : public QWidget {
    Q_OBJECT
public:
    explicit Users(QWidget *parent = nullptr);
    ~Users() override;

    // The form's user steps (the buttons, the spoken help, the name check) run one at a time: a
    // click or key that arrives while one of them waits starts nothing (shared/forms/steps.h).
    static constexpr const char *kUserStep = "UsersUserStep";

    bool IsNotStartup() const;
    void PopulateUserName();
    void GetRec();

    // Event handlers, callable from tests.
    void Form_Load();
    void Form_KeyDown(int key);
    bool Form_KeyPress(int key);   // true when the key is consumed
    void cUserName_Click();
    void Lab_Click(int index);
    void Timer1_Timer();
    void Administrator_Click();
    void cLanguage_Click();
    void MaxTenseAllowed_Click();
    void MarkRecordChanged();      // a click or typing in a field
    void BtnRestart_Click(int index);
    bool UserName_Validate();      // true keeps the focus in the name box

    // Controls.
    QLabel *FormPic;
    std::array<QLabel *, 10> Lab{};   // 0 to 4 and 9
    QComboBox *cUserName;
    QLineEdit *UserName;
    QLineEdit *Password;
    QComboBox *Administrator;
    QLabel *Level;
    QLineEdit *NextLevel;
    QComboBox *cLanguage;
    QComboBox *MaxTenseAllowed;
    std::array<QLabel *, 4> BtnRestart{};   // 1 delete, 2 add user, 3 done
    // Hidden fields, read and set by the save (User::UserInfoSet) by name.
    QLabel *UserID;
    QLabel *LabUserName;
    QLabel *MaxTense;
    QLineEdit *NextTense;
    std::array<QLabel *, 1> Score{};
    QLabel *GrammarFinished;
    QLabel *ConvLastLevelFinished;
    QLabel *LetterDropLevelFinished;
    QLineEdit *WordDropStartLevel;
    QLineEdit *WordDropLevelFinished;
    QLineEdit *MaxWordDropLevel;
    platform::FormTimer *Timer1;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    bool openedByAdministrator() const;
    void ShowNewestUser();
    void FillMaxTenseList();
    void LocalizeUserLabels();
    void FillAdministratorList();
    void UpdateUserButtons();
    void SelectActiveText(QWidget *control);
    bool IsRecordIncomplete() const;
    bool CheckUserName();
    void DeleteUser();
    bool SaveUser();
    void AddUser();
    void Leave();

    bool administratorListEnabled() const;
    void selectEntry(QComboBox *list, int index);
    void selectShownUser();
    void setDeleteEnabled(bool enabled);
    void onFocusChanged(QWidget *old, QWidget *now);
    QString tagOf(const QWidget *control) const;
    void setTag(QWidget *control, const QString &tag);

    std::unique_ptr<User> m_user;
    bool m_shownUserIsAdmin = false;   // the stored right of the user shown
    bool m_validating = false;         // the name check runs or hands the focus back
    bool m_refused = false;            // the opening was refused: the form never shows
};

} // namespace kld
