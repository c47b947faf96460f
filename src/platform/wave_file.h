#pragma once
// Where the samples of a PCM WAV image lie, read from its header alone: a long file (a program's
// music) is then played straight from a mapping of it, a buffer at a time, never read or copied
// whole.
#include <QtGlobal>

#include <optional>

namespace kld::platform {

struct WaveLayout {
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8, 16 or 32
    bool floatingPoint = false;
    qint64 dataOffset = 0; // of the first sample, from the image's start
    qint64 dataLength = 0; // whole sample frames that lie within the image
};

// The layout of an uncompressed WAV image (integer PCM of 8, 16 or 32 bits, or 32-bit float, plain
// or in the extensible header); nothing for any other image, a compressed or damaged one included.
std::optional<WaveLayout> readWaveLayout(const uchar *bytes, qint64 size);

} // namespace kld::platform
