#pragma once
// Windows-1252, the single-byte code page of the course's stored texts (the conversation course's
// level texts): Latin-1 with the typographic characters in 0x80..0x9F.
#include <QByteArray>
#include <QString>

#include <optional>

namespace kld::platform {

// Every byte is a character: the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) read as the control characters of the same number, as Windows reads them.
QString fromWindows1252(const QByteArray &bytes);

// The text in Windows-1252; nothing when a character has no place in the code page (`offending`, when
// given, gets the first such character).
std::optional<QByteArray> toWindows1252(const QString &text, QChar *offending = nullptr);

} // namespace kld::platform
