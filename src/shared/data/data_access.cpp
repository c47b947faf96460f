#include "data_access.h"

#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/system_message.h"

namespace kld::data {

std::shared_ptr<Connection> GetConn(const QString &)
{
    try {
        return Connection::open(platform::dataFilePath(), platform::installSettings().dataPassword);
    } catch (const platform::RuntimeError &e) {
        platform::showSystemMessage(e.message() + QStringLiteral(" Procedure: GetConn"));
        return nullptr;
    }
}

void GetRS(const QString &sql, Recordset &rs, const QVariantList &parameters)
{
    rs.Close();
    rs.Open(sql, GetConn(QStringLiteral("Local")), parameters);
}

bool isTrue(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0;
    }
    return value.toDouble() != 0;
}

std::optional<qint64> parseId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 id = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace kld::data
