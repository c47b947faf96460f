/*
 * Fills a User from one Users row as soon as the object is created. The constructor stores the
 * last logged-on name, then UserInfoGetPrefs runs the query, keyed by state().LearnerID and not by
 * that name, so the id must be set beforehand for a row to be found. Small helpers turn nullable
 * database values into the narrow integer members.
 */
#include "older_user.h"

#include "award_main.h"
#include "certificate_reader.h"
#include "shared/data/data_access.h"

#include <algorithm>

namespace kld::award {

namespace {

// Null counts as 0, and so does text that holds no number, since toLongLong gives 0 when it fails.
qint64 numberOf(const QVariant &value)
{
    return value.isNull() ? 0 : value.toLongLong();
}

// Clamps before narrowing: 300 becomes 255, where a bare cast would wrap it to 44; -5 becomes 0.
quint8 byteOf(const QVariant &value)
{
    return quint8(std::clamp<qint64>(numberOf(value), 0, 255));
}

// Same for 16 bits: 40000 becomes 32767 and not -25536.
qint16 integerOf(const QVariant &value)
{
    return qint16(std::clamp<qint64>(numberOf(value), -32768, 32767));
}

} // namespace

User::User()
{
    LastUser = certificate::readLastUserName().value;
    UserInfoGetPrefs(LastUser, true);
}

void User::UserInfoGetPrefs(const QString &, bool booStartup)
{
    // The row asked for is the award's learner id, still 0 while the first object is created.
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT UserID, FullName, REZScore, Score, LastLevelFinished, REZLastLevelFinished, "
                               "REZStartLevel, CourseCompleted, LastLogonDate, Gender, LearningLanguage, Age, "
                               "IsAdmin FROM Users WHERE UserID = ?"),
                rs, {qlonglong(state().LearnerID)});
    // Without a row the members keep their header defaults: UserID stays 0 and Gender stays empty,
    // not "F". LastUser is already set by then.
    if (rs.RecordCount() == 0)
        return;
    CurrUser = rs.value(QStringLiteral("FullName")).toString();
    UserID = qint32(numberOf(rs.value(QStringLiteral("UserID"))));
    // The names cross over here: Score takes the REZScore column, while the column called Score
    // goes to VocScore.
    Score = integerOf(rs.value(QStringLiteral("REZScore")));
    VocScore = integerOf(rs.value(QStringLiteral("Score")));
    UserLastLeveVocDone = byteOf(rs.value(QStringLiteral("LastLevelFinished")));
    quint8 unused = 0;
    VocDone = UserLastLeveVocDone >= GetPrefsMaxLevelAllowed(QStringLiteral("Voc"), unused) && VocScore > 0;
    m_lastGrammarLevel = byteOf(rs.value(QStringLiteral("REZLastLevelFinished")));
    UserLastLevelCJDone = m_lastGrammarLevel;
    quint8 maxTense = 0;
    GetPrefsMaxLevelAllowed(QStringLiteral("Conjugon"), maxTense);
    CJDone = maxTense == m_lastGrammarLevel;
    StartLevel = byteOf(rs.value(QStringLiteral("REZStartLevel")));
    CourseCompleted = integerOf(rs.value(QStringLiteral("CourseCompleted")));
    LastLogonDate = rs.value(QStringLiteral("LastLogonDate"));
    // Only a Null gender becomes "F"; a stored empty string stays empty.
    const QVariant gender = rs.value(QStringLiteral("Gender"));
    Gender = gender.isNull() ? QStringLiteral("F") : gender.toString();
    Language = rs.value(QStringLiteral("LearningLanguage")).toString();
    Age = byteOf(rs.value(QStringLiteral("Age")));
    // A later call with booStartup false keeps the flag read at startup.
    if (booStartup)
        IsAdminLastUser = integerOf(rs.value(QStringLiteral("IsAdmin")));
}

qint16 User::GetPrefsMaxLevelAllowed(const QString &program, quint8 &)
{
    // A placeholder can bind a value but not a column name, so the name goes into the SQL text; it
    // is one of these two literals, never the caller's word.
    const QString field = program == QLatin1String("Conjugon") ? QStringLiteral("MaxLevelNoAllowed")
                                                               : QStringLiteral("MaxVocLevelNoAllowed");
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT %1 AS MaxLev, MaxTenseAllowed FROM UsysPreferencesLocal").arg(field), rs);
    return 0;
}

quint8 User::GetMaxLevelVoc()
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT Max(Levels.Level) AS VocMaxLevel FROM Levels"), rs);
    // Max over an empty table still yields one row, holding Null, which byteOf turns into 0.
    if (rs.RecordCount() == 0)
        return 0;
    return byteOf(rs.value(QStringLiteral("VocMaxLevel")));
}

} // namespace kld::award
