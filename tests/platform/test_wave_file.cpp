// The WAV header reader that lets a long file play from a mapping: where the samples lie, and which
// files it refuses.
#include "platform/wave_file.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

using kld::platform::readWaveLayout;

namespace {

// Low byte first: 22050 is 0x5622 and becomes 22 56.
QByteArray le16(int value)
{
    return QByteArray(1, char(value & 0xff)) + char((value >> 8) & 0xff);
}

QByteArray le32(quint32 value)
{
    return le16(int(value & 0xffff)) + le16(int(value >> 16));
}

// A negative statedLength writes the body's true size; another value lets the header claim more
// than is there. The pad byte after an odd body is not counted: 7 bytes state 7 but occupy 8,
// making 16 with the tag and length.
QByteArray chunk(const char *tag, const QByteArray &body, qint64 statedLength = -1)
{
    QByteArray bytes = QByteArray(tag, 4) + le32(quint32(statedLength < 0 ? body.size() : statedLength)) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray format(int tag, int channels, int rate, int bits)
{
    // Bytes in one sample for all channels: 2 channels of 16 bits make 4. The 4-bit case divides
    // down to 0, which does not matter as its tag is refused.
    const int frame = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * frame)) + le16(frame) + le16(bits);
}

// The extensible header: the real format in the first two bytes of the sub-format GUID.
QByteArray extensible(int subFormat, int channels, int rate, int bits)
{
    // The 22 counts the bytes that follow it, 2 + 4 + 2 + 14, so the whole body is 40 bytes
    // against 16 for the plain header.
    return format(0xFFFE, channels, rate, bits) + le16(22) + le16(bits) + le32(3) + le16(subFormat)
        + QByteArray(14, '\x10');
}

QByteArray riff(const QByteArray &chunks, const char *form = "WAVE")
{
    // The stated size covers the form and the chunks but not the first 8 bytes, hence the 4. The
    // first chunk starts at offset 12.
    return "RIFF" + le32(quint32(chunks.size() + 4)) + QByteArray(form, 4) + chunks;
}

// An even length that divides by every frame size used below (2 and 4), so it needs no pad byte
// and loses nothing to rounding unless a case cuts it.
const QByteArray kSamples(400, '\x11');

std::optional<kld::platform::WaveLayout> layoutOf(const QByteArray &bytes)
{
    return readWaveLayout(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

} // namespace

TEST(WaveFile, FindsTheSamplesOfEveryUncompressedLayout)
{
    // The offset counts from the start of the file: 12 for the RIFF header, 24 for a plain format
    // chunk and 8 for the data header give 44. The padded LIST chunk adds 16, making 60; the
    // extensible format adds 24, making 68. The length is what can be played, not what is stated:
    // chopping 3 bytes leaves 397, which is 99 whole frames of 4, or 396.
    struct Case {
        const char *what;
        QByteArray image;
        int channels, rate, bits;
        bool floating;
        qint64 offset, length;
    };
    const QByteArray list = chunk("LIST", QByteArray(7, 'x')); // odd: padded to 8
    const Case cases[] = {
        {"16-bit mono", riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", kSamples)), 1, 22050, 16, false,
         44, 400},
        {"8-bit stereo after a padded chunk",
         riff(chunk("fmt ", format(1, 2, 11025, 8)) + list + chunk("data", kSamples)), 2, 11025, 8, false, 60, 400},
        {"32-bit float", riff(chunk("fmt ", format(3, 1, 44100, 32)) + chunk("data", kSamples)), 1, 44100, 32, true,
         44, 400},
        {"extensible PCM", riff(chunk("fmt ", extensible(1, 2, 48000, 16)) + chunk("data", kSamples)), 2, 48000, 16,
         false, 68, 400},
        // A recording cut short plays the whole frames it holds.
        {"data longer than the file", riff(chunk("fmt ", format(1, 2, 22050, 16)) + chunk("data", kSamples, 100000)),
         2, 22050, 16, false, 44, 400},
        {"data cut inside a frame",
         riff(chunk("fmt ", format(1, 2, 22050, 16)) + chunk("data", kSamples, 100000)).chopped(3), 2, 22050, 16,
         false, 44, 396},
    };
    for (const Case &c : cases) {
        const auto layout = layoutOf(c.image);
        ASSERT_TRUE(layout.has_value()) << c.what;
        EXPECT_EQ(layout->channels, c.channels) << c.what;
        EXPECT_EQ(layout->frequency, c.rate) << c.what;
        EXPECT_EQ(layout->bitsPerSample, c.bits) << c.what;
        EXPECT_EQ(layout->floatingPoint, c.floating) << c.what;
        EXPECT_EQ(layout->dataOffset, c.offset) << c.what;
        EXPECT_EQ(layout->dataLength, c.length) << c.what;
    }
}

TEST(WaveFile, RefusesCompressedDamagedAndForeignFiles)
{
    // With the data chunk below this makes the 16-bit mono file accepted in the test above, so
    // each refusal comes from the one thing its case changes.
    const QByteArray fmt16 = chunk("fmt ", format(1, 1, 22050, 16));
    const QByteArray data = chunk("data", kSamples);
    // Cut to 30 bytes, a file keeps the 12-byte RIFF header, the format chunk's 8-byte header and
    // 10 of its 16 body bytes. The format past the end states 4000 bytes where 16 follow.
    const QList<std::pair<const char *, QByteArray>> refused{
        {"empty", {}},
        {"not RIFF", "RIFX" + riff(fmt16 + data).mid(4)},
        {"not WAVE", riff(fmt16 + data, "AVI ")},
        {"ADPCM", riff(chunk("fmt ", format(2, 1, 22050, 4)) + data)},
        {"24-bit", riff(chunk("fmt ", format(1, 1, 22050, 24)) + data)},
        {"extensible ADPCM", riff(chunk("fmt ", extensible(2, 1, 22050, 16)) + data)},
        {"no channels", riff(chunk("fmt ", format(1, 0, 22050, 16)) + data)},
        {"no rate", riff(chunk("fmt ", format(1, 1, 0, 16)) + data)},
        {"format too short", riff(chunk("fmt ", format(1, 1, 22050, 16).left(12)) + data)},
        {"format past the end", riff(chunk("fmt ", format(1, 1, 22050, 16), 4000))},
        {"data before the format", riff(data + fmt16)},
        {"no data", riff(fmt16)},
        {"header cut short", riff(fmt16 + data).left(30)},
    };
    for (const auto &[what, image] : refused)
        EXPECT_FALSE(layoutOf(image).has_value()) << what;
    // A null pointer is refused even when the size given with it is not zero.
    EXPECT_FALSE(readWaveLayout(nullptr, 100).has_value());
}
