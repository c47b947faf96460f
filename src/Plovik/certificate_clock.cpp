/*
 * Answers today's date from an optional override or the system clock, and formats dates in fixed
 * US English.
 */
#include "certificate_clock.h"

#include <QLocale>

namespace kld::certificate {

namespace {
// Created on first call, so static initialisation order does not matter.
std::optional<QDate> &fixedDate()
{
    static std::optional<QDate> date;
    return date;
}
} // namespace

QDate today()
{
    return fixedDate().value_or(QDate::currentDate());
}

void setToday(std::optional<QDate> date)
{
    fixedDate() = date;
}

QString englishDate(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM d, yyyy"));
}

} // namespace kld::certificate
