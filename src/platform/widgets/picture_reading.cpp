#include "picture_reading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace kld::platform {

namespace {

constexpr qsizetype kHugePageBytes = qsizetype(2) * 1024 * 1024;
constexpr qint64 kSignatureBytes = 8;

struct Mapping {
    void *start;
    size_t length;
};

void unmapPicture(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// An image whose pixels lie in a mapping of their own that starts on a huge-page boundary, the
// whole huge pages of it offered to the kernel to back with huge pages. Null for a picture smaller
// than one huge page, or when the memory cannot be mapped (the reader then makes its own image).
QImage imageInHugePages(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid || format == QImage::Format_Indexed8
        || format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
        return {};
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * bitsPerPixel + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < kHugePageBytes || bytes / bytesPerLine != size.height())
        return {};
    const size_t pageBytes = size_t(::sysconf(_SC_PAGESIZE));
    const size_t length = (size_t(bytes) + pageBytes - 1) / pageBytes * pageBytes;
    // Reserved with room to slide the start to a huge-page boundary; what lies outside is given
    // back at once, so the picture holds no more memory than its pixels.
    const size_t reserved = length + size_t(kHugePageBytes);
    void *base = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return {};
    const auto from = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t start = (from + kHugePageBytes - 1) & ~std::uintptr_t(kHugePageBytes - 1);
    if (start > from)
        ::munmap(base, start - from);
    if (from + reserved > start + length)
        ::munmap(reinterpret_cast<void *>(start + length), from + reserved - (start + length));
    auto *mapping = new Mapping{reinterpret_cast<void *>(start), length};
    ::madvise(mapping->start, length / kHugePageBytes * kHugePageBytes, MADV_HUGEPAGE);
    QImage image(static_cast<uchar *>(mapping->start), size.width(), size.height(), bytesPerLine, format,
                 unmapPicture, mapping);
    if (image.isNull())
        unmapPicture(mapping);
    return image;
}

QImage readFrom(QIODevice &device)
{
    const QByteArray format = pictureFormat(device.peek(kSignatureBytes));
    QImageReader reader(&device, format);
    // A format told by the picture's first bytes is read by its own reader alone: trying every
    // image plugin would load each of them into the program first.
    reader.setAutoDetectImageFormat(format.isEmpty());
    // The reader decodes into an image of the right size and format when it is given one.
    QImage image = imageInHugePages(reader.size(), reader.imageFormat());
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QByteArray pictureFormat(const QByteArray &head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpg");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return QByteArrayLiteral("ico");
    return {};
}

QImage readPicture(const QString &file)
{
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    return readFrom(device);
}

QImage readPictureData(const QByteArray &bytes)
{
    QBuffer device;
    device.setData(bytes);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    return readFrom(device);
}

QPixmap loadPixmap(const QString &file)
{
    return QPixmap::fromImage(readPicture(file));
}

QPixmap loadPixmapData(const QByteArray &bytes)
{
    return QPixmap::fromImage(readPictureData(bytes));
}

} // namespace kld::platform
