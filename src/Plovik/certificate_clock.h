#pragma once
// Today's date as the certificates print it, from a clock that tests can set.
#include <QDate>
#include <QString>

#include <optional>

namespace kld::certificate {

// The system's date, unless a fixed one was set.
QDate today();
// A fixed date for every later today() (tests); no date goes back to the system's clock.
void setToday(std::optional<QDate> date);

// "mmmm d, yyyy" with English month names, whatever the system's language: "December 16, 2026".
QString englishDate(const QDate &date);

} // namespace kld::certificate
