#pragma once
// Logon: the first screen of the main program. It offers the last user's name, asks by voice for
// the password, reminds an idle learner and then ends the program; after a right password it offers
// the lessons, the certificate of a finished course and the user administration.
#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kld::platform {
class FormTimer;
}

namespace kld {

class System;

class Logon : public QWidget {
    Q_OBJECT
public:
    explicit Logon(QWidget *parent = nullptr);
    ~Logon() override;

    // The forms the screen opens; the drill and the user administration register themselves here.
    using FormFactory = std::function<QWidget *()>;
    static FormFactory &drillFormFactory();
    static FormFactory &usersFormFactory();

    // The users as stored now (after a rename, an added or a deleted user in the user administration),
    // so that no name that is gone can be chosen; the same user stays selected, under their new name.
    void RefreshUserList();

    // Whether an administrator has logged on here (the user administration opens only then).
    bool adminLoggedOn() const { return m_adminLoggedOn; }

    // Event handlers, callable from tests.
    void Form_Load();
    void Timer1_Timer();
    bool Form_KeyPress(int key);   // a key that types a character; true when it is swallowed
    void txtPassword_KeyPress(int key);
    void Form_Click();
    void Label1_Click(int index);
    void UserName_Click();
    void UserName_GotFocus();
    void BtnOK_Click();
    // The lesson choice.
    void Apps_Click();
    void LabStart_Click(int index);
    void BtnRestart_Click(int index);
    void BtnCancel_Click();

    // Controls.
    QLabel *FormPic;
    std::array<QLabel *, 2> Label1;
    QComboBox *UserName;
    QLineEdit *txtPassword;
    QLineEdit *txtPassword2;
    QLabel *BtnOK;
    QLabel *BtnCancel;
    std::array<QLabel *, 1> LabStart;
    QLabel *cLanguage;
    QComboBox *Apps;
    QLabel *UserID;
    std::array<QLabel *, 3> BtnRestart;
    platform::FormTimer *Timer1;

    // The screen's user steps (the OK step, the name choice, the lesson choice) run one at a time:
    // a click or key that arrives while one of them waits starts nothing (shared/forms/steps.h).
    static constexpr const char *kUserStep = "LogonUserStep";

    // State of the screen.
    bool LogonStarting = false;
    bool AskingForPassword = false;
    long ChosenUserID = 0;
    int WrongPasswordCount = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void createControls();
    void LocalizeLogonCaptions();
    void EnablePasswordEntry(bool flag);
    void DisableLessonChoice();
    void OfferStartupName(bool speak);
    void FillUserList();
    bool SelectedUserIsAdmin();
    void SetStartLabel();
    void ShowLessonChoice();
    // The learner's progress back to the start, in memory and stored, with the hand-over row's
    // course-finished mark cleared; false with the reason when nothing could be stored.
    bool ResetUserProgress(QString &failure);
    void acceptPassword();
    void refuseEntry(const QString &incorrectPrompt);
    void offerFinishedCourse();
    void showDrill();
    void endOnError(const QString &place, int number, const QString &description);
    long selectedUserId() const;
    // True while the narrated introduction speaks (its window exists), for at most kIntroWaitMs.
    bool introNarrates();

    std::unique_ptr<System> m_services;
    bool m_adminLoggedOn = false;
    QElapsedTimer m_introHeardFor;
    static constexpr int kIntroRetryMs = 1000;
    static constexpr qint64 kIntroWaitMs = 10 * 60 * 1000;
};

} // namespace kld
