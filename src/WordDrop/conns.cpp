#include "conns.h"

#include "texts.h"
#include "utilities.h"
#include "word_drop_state.h"

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QHash>

#include <algorithm>

namespace kld::worddrop {

using platform::RuntimeError;

namespace {

// The defaults the data file gives the table's columns, by lower-cased column name.
QHash<QString, QVariant> columnDefaults(const std::shared_ptr<data::Connection> &connection, const QString &table)
{
    QHash<QString, QVariant> defaults;
    data::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA table_info(%1)").arg(data::quoteIdentifier(table)), connection);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant stored = rs.value(QStringLiteral("dflt_value"));
        QVariant value;
        if (!stored.isNull()) {
            const QString text = stored.toString().trimmed();
            bool number = false;
            const qlonglong whole = text.toLongLong(&number);
            if (number)
                value = whole;
            else if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
                value = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            else
                value = text;
        }
        defaults.insert(rs.value(QStringLiteral("name")).toString().toLower(), value);
    }
    return defaults;
}

// The column's value, or its default where it holds Null.
QVariant valueOrDefault(const data::Recordset &rs, const QString &column, const QHash<QString, QVariant> &defaults)
{
    const QVariant value = rs.value(column);
    return value.isNull() ? defaults.value(column.toLower()) : value;
}

void setLabel(QWidget *form, const char *name, const QVariant &value)
{
    forms::setControlValue(form, QString::fromLatin1(name), value.toString());
}

} // namespace

std::shared_ptr<data::Connection> GetConn(const QString &)
{
    try {
        return data::openDataFile();
    } catch (const RuntimeError &) {
        ShowMessage(QString::fromUtf8(texts::ConnectionProblem), 16);
        forms::endProgram();
        throw;
    }
}

void ReadLocalPreferences(QWidget *form)
{
    const auto connection = GetConn();
    const auto defaults = columnDefaults(connection, QStringLiteral("UsysPreferencesLocal"));
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), connection);
    if (rs.RecordCount() == 0)
        return;
    rs.MoveFirst();
    setLabel(form, "UserName", valueOrDefault(rs, QStringLiteral("LastUserName"), defaults));
    setLabel(form, "UserID", valueOrDefault(rs, QStringLiteral("UserID"), defaults));
}

void ReadUserInfo(QWidget *form, const QString &table, const QString &)
{
    const auto connection = GetConn();
    const auto defaults = columnDefaults(connection, table);
    data::Recordset rs;
    const auto id = data::parseId(forms::controlValue(form, QStringLiteral("UserID")));
    if (id) {
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE UserID = ?").arg(data::quoteIdentifier(table)), connection,
                {*id});
    }
    if (!id || rs.RecordCount() == 0) {
        ShowMessage(QString::fromUtf8(texts::BoxTitle) + QString::fromUtf8(texts::NoLearner), 0);
        forms::endProgram();
        return;
    }
    rs.MoveFirst();
    const auto value = [&](const char *column) {
        return valueOrDefault(rs, QString::fromLatin1(column), defaults);
    };
    auto &game = state();
    setLabel(form, "UserID", value("UserID"));
    setLabel(form, "PictureColor", value("PictureColor"));
    setLabel(form, "IdleMinutes", value("IdleMinutes"));
    game.LearnerCode = long(value("LearningLanguage").toLongLong());
    setLabel(form, "LabLangPref", qlonglong(game.LearnerCode));
    if (game.LearnerCode >= 1 && game.LearnerCode <= 4)
        setLabel(form, "Language", QString::fromUtf8(texts::LanguageNames[game.LearnerCode - 1]));
    bool numeric = false;
    const double startLevel = value("WordDropStartLevel").toDouble(&numeric);
    if (numeric)
        game.LevelToPlay = int(std::clamp(startLevel, 0.0, 255.0));
    if (game.LevelToPlay < 1)
        game.LevelToPlay = 1;
    setLabel(form, "WordDropLevelFinished", value("WordDropLevelFinished"));
    setLabel(form, "StartLevel", game.LevelToPlay);
    setLabel(form, "AutoShutDown", value("AutoShutDown"));
}

void SetLearnerFlags(QWidget *form)
{
    auto &game = state();
    const int code = std::clamp(forms::controlValue(form, QStringLiteral("LabLangPref")).trimmed().toInt(), 0, 255);
    switch (code) {
    case 1:
        game.EnglishInterface = true;
        game.EnglishStudied = true;
        break;
    case 2:
        game.EnglishInterface = true;
        game.EnglishStudied = false;
        game.ShowTranslations = true;
        break;
    case 3:
        game.EnglishInterface = false;
        game.EnglishStudied = false;
        break;
    case 4:
        game.EnglishInterface = false;
        game.EnglishStudied = true;
        game.ShowTranslations = true;
        break;
    default:
        return;
    }
    platform::setCourseTitleSpanish(!game.EnglishInterface);
}

} // namespace kld::worddrop
