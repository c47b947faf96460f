#pragma once
// User: one user's profile, loaded from the table Users and saved from a form.
//
// UserInfoSet reads the form's controls by name (UserName, Password, Administrator, UserID,
// NextLevel, NextTense, MaxTense, Score(0), GrammarFinished, Timer1, ...), so any form that carries
// them can be saved; the user administration (Users) is the one that does. A save of an existing
// user writes only what an administrator administers (names, a new password's hash, the
// administrator right, the learner code, the highest tense allowed, a lowered start level); the
// learner's progress stays as stored. A new user gets the row of a fresh learner.
#include "shared/data/recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

class QWidget;

namespace kld {

class User {
public:
    // What a call of UserInfoSet did.
    enum class SaveResult {
        Saved,      // the existing user's row was written
        Added,      // a new user's row was added (the program ends two seconds later)
        Cancelled,  // the administrator declined to add the new user: nothing written
        Refused,    // the record was refused with a message: nothing written
        Failed,     // the data file refused the write, said so: nothing written
    };

    bool AllowCompliments() const { return m_allowCompliments; }
    void setAllowCompliments(bool value) { m_allowCompliments = value; }
    int AutoShutDown() const { return m_autoShutDown ? -1 : 0; }
    void setAutoShutDown(int value) { m_autoShutDown = value != 0; }
    std::uint8_t IdleMinutes() const { return m_idleMinutes; }
    void setIdleMinutes(std::uint8_t value) { m_idleMinutes = value; }
    QString LangPref() const { return m_langPref; }
    void setLangPref(const QString &value) { m_langPref = value; }
    QString MaxTenseAllowed() const { return m_maxTenseAllowed; }
    void setMaxTenseAllowed(const QString &value) { m_maxTenseAllowed = value; }
    long MaxTenseDone() const { return m_maxTenseDone; }
    void setMaxTenseDone(long value) { m_maxTenseDone = value; }
    bool IsAdmin() const { return m_isAdmin; }
    void setIsAdmin(bool value) { m_isAdmin = value; }
    bool IsAdminLastUser() const { return m_isAdminLastUser; }
    void setIsAdminLastUser(bool value) { m_isAdminLastUser = value; }
    QString LastUser() const { return m_lastUser; }
    QString NextTense() const { return m_nextTense; }
    void setNextTense(const QString &value) { m_nextTense = value; }
    // The stored password's hash (never the password itself).
    QString Password() const { return m_password; }
    void setPassword(const QString &value) { m_password = value; }
    long UserID() const { return m_userId; }
    void setUserID(long value) { m_userId = value; }
    QDateTime LastLogonDate() const { return m_lastLogonDate; }
    void setLastLogonDate(const QDateTime &value) { m_lastLogonDate = value; }
    bool ShowScoresList() const { return m_showScoresList; }
    void setShowScoresList(bool value) { m_showScoresList = value; }
    int CourseCompleted() const { return m_courseCompleted; }
    void setCourseCompleted(int value) { m_courseCompleted = value; }
    std::uint8_t UserLastLevelCJDone() const { return m_lastLevelCJDone; }
    void setUserLastLevelCJDone(std::uint8_t value) { m_lastLevelCJDone = value; }
    std::uint8_t StartLevel() const { return m_startLevel; }
    void setStartLevel(std::uint8_t value) { m_startLevel = value; }
    int Score() const { return m_score; }
    void setScore(int value) { m_score = value; }
    QString CurrUser() const { return m_currUser; }
    void setCurrUser(const QString &value) { m_currUser = value; }
    // Whether the user has finished the last drill level their highest tense allows.
    bool CJDone() const { return m_cjDone; }
    void setCJDone(bool value) { m_cjDone = value; }
    std::uint8_t WordDropLevelFinished() const { return m_wordDropLevelFinished; }
    void setWordDropLevelFinished(std::uint8_t value) { m_wordDropLevelFinished = value; }
    std::uint8_t WordDropStartLevel() const { return m_wordDropStartLevel; }
    void setWordDropStartLevel(std::uint8_t value) { m_wordDropStartLevel = value; }
    std::uint8_t MaxWordDropLevel() const { return m_maxWordDropLevel; }
    void setMaxWordDropLevel(std::uint8_t value) { m_maxWordDropLevel = value; }

    // The highest vocabulary level (Levels.Level); raises run-time error 94 on an empty table.
    std::uint8_t GetMaxLevelVoc();
    // Loads the profile of that full name into the properties; LastUser takes the name even when
    // no row has it. Raises the run-time errors of the data layer (94 for a Null it cannot read).
    void UserInfoClassPopulate(const QString &fullName);
    // Loads as above, then shows on the form's Password and Administrator labels whether a password
    // is stored (never the stored value) and the administrator right. Failures are reported.
    void UserInfoPreferencesGet(QWidget *form, const QString &fullName);
    // Saves the user shown on the form (a new row when its UserID matches none) and hands the user
    // over in UsysPreferencesLocal.
    SaveResult UserInfoSet(QWidget *form);

private:
    long GetNewUserID();

    bool m_allowCompliments = false;
    bool m_autoShutDown = false;
    std::uint8_t m_idleMinutes = 0;
    QString m_langPref;
    QString m_maxTenseAllowed;
    long m_maxTenseDone = 0;
    bool m_isAdmin = false;
    bool m_isAdminLastUser = false;
    QString m_lastUser;
    QString m_nextTense;
    QString m_password;
    long m_userId = 0;
    QDateTime m_lastLogonDate;
    bool m_showScoresList = false;
    int m_courseCompleted = 0;
    std::uint8_t m_lastLevelCJDone = 0;
    std::uint8_t m_startLevel = 0;
    int m_score = 0;
    QString m_currUser;
    bool m_cjDone = false;
    std::uint8_t m_wordDropLevelFinished = 0;
    std::uint8_t m_wordDropStartLevel = 0;
    std::uint8_t m_maxWordDropLevel = 0;

    data::Recordset m_rs;
    QString m_sql;
    long m_rowKey = 0;   // the id found or made by the last save
};

// Why a full name cannot be kept for the user of that id (0 for a new user): characters no person
// types, too long, or another user's name; an empty text when it can. Raises the data layer's errors.
QString FullNameRefusal(const QString &fullName, long userId);

// Whether a user other than exceptUserId has this full name (blanks around it and letter case
// ignored).
bool IsFullNameTaken(const QString &fullName, long exceptUserId);

} // namespace kld
