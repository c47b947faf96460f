#include "wave_file.h"

#include <algorithm>
#include <cstring>

namespace kld::platform {

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;

quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

bool tagIs(const uchar *p, const char *tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// Reads the "fmt " chunk's body into the layout; false for a format this player does not take.
bool readFormat(const uchar *body, quint32 length, WaveLayout &layout)
{
    if (length < 16)
        return false;
    quint16 format = le16(body);
    layout.channels = le16(body + 2);
    layout.frequency = int(le32(body + 4));
    layout.bitsPerSample = le16(body + 14);
    // The extensible header names the real format in the first two bytes of its sub-format GUID.
    if (format == kFormatExtensible) {
        if (length < 40)
            return false;
        format = le16(body + 24);
    }
    layout.floatingPoint = format == kFormatFloat;
    const bool integer = format == kFormatPcm
        && (layout.bitsPerSample == 8 || layout.bitsPerSample == 16 || layout.bitsPerSample == 32);
    const bool floating = layout.floatingPoint && layout.bitsPerSample == 32;
    return (integer || floating) && layout.channels >= 1 && layout.channels <= 8 && layout.frequency > 0;
}

} // namespace

std::optional<WaveLayout> readWaveLayout(const uchar *bytes, qint64 size)
{
    if (!bytes || size < 12 || !tagIs(bytes, "RIFF") || !tagIs(bytes + 8, "WAVE"))
        return std::nullopt;
    WaveLayout layout;
    bool formatRead = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        const uchar *chunk = bytes + at;
        const quint32 length = le32(chunk + 4);
        const qint64 body = at + 8;
        if (tagIs(chunk, "fmt ")) {
            if (body + length > size || !readFormat(bytes + body, length, layout))
                return std::nullopt;
            formatRead = true;
        } else if (tagIs(chunk, "data")) {
            if (!formatRead)
                return std::nullopt;
            // A data chunk longer than the file (a recording cut short) plays what there is.
            const qint64 frame = qint64(layout.channels) * layout.bitsPerSample / 8;
            const qint64 present = std::min<qint64>(length, size - body);
            layout.dataOffset = body;
            layout.dataLength = present - present % frame;
            return layout;
        }
        at = body + length + (length & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace kld::platform
