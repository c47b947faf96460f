#pragma once
// The award's older user class: creating one reads the learner who logged on last and the Users row
// of the award's learner id, as the course's earlier user class did. The award keeps only its UserID.
// The members are plain values; the reads map only the columns named here (never Password).
// Database errors are not caught: they reach the award's start routine.
#include <QString>
#include <QVariant>

namespace kld::award {

class User {
public:
    User(); // reads LastUser, then UserInfoGetPrefs(LastUser, true)

    void UserInfoGetPrefs(const QString &SelectedUser, bool booStartup);
    // Opens the preference row's limit for "Conjugon" (grammar) or any other word (vocabulary),
    // reads nothing and returns 0; MaxTenseAllowed is left as passed.
    qint16 GetPrefsMaxLevelAllowed(const QString &program, quint8 &MaxTenseAllowed);
    // The highest vocabulary level; 0 when there is none.
    quint8 GetMaxLevelVoc();

    QString CurrUser;
    QString LastUser;
    qint32 UserID = 0;
    qint16 Score = 0;
    bool CJDone = false;
    QString Language;
    quint8 UserLastLeveVocDone = 0;
    bool VocDone = false;
    qint16 VocScore = 0;
    quint8 StartLevel = 0;
    quint8 UserLastLevelCJDone = 0;
    quint8 AutoShutDownAfter = 0;
    qint16 CourseCompleted = 0;
    qint16 IsAdmin = 0;
    qint16 SkipRewards = 0;
    qint16 AllowAutoRun = 0;
    qint16 ShowTenses = 0;
    qint16 IsAdminLastUser = 0;
    qint16 ShowScoresList = 0;
    QVariant LastLogonDate; // the stored date, Null kept
    QString Gender;
    QString REZ;
    quint8 UserMaxTenseDone = 0;
    quint8 Age = 0;

private:
    quint8 m_lastGrammarLevel = 0;
};

} // namespace kld::award
