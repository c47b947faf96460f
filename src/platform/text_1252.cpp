/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80..0x9F; other bytes
 * equal their character's number. Decoding indexes the table and cannot fail; encoding searches it
 * and gives up at the first character without a byte.
 */
#include "text_1252.h"

#include <array>

namespace kld::platform {
namespace {

// The characters of bytes 0x80..0x9F; an unassigned byte keeps its own number.
constexpr std::array<char16_t, 32> kUpperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> byteOf(char16_t c)
{
    // U+0080..U+009F are left to the table: U+0081 stands at index 1 and gives 0x81, but U+0080 is
    // absent and has no byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kUpperControls.size(); ++i) {
        if (kUpperControls[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, byte 0x80 would otherwise be negative and miss the table.
        const auto byte = static_cast<unsigned char>(b);
        text.append(QChar(byte >= 0x80 && byte < 0xA0 ? kUpperControls[byte - 0x80] : char16_t(byte)));
    }
    return text;
}

std::optional<QByteArray> toWindows1252(const QString &text, QChar *offending)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> byte = c.isSurrogate() ? std::nullopt : byteOf(c.unicode());
        if (!byte) {
            if (offending)
                *offending = c;
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

} // namespace kld::platform
