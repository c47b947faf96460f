#include "streamed_picture.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <functional>
#include <typeinfo>
#include <vector>

#include <jpeglib.h>

namespace kld::platform {

namespace {

// Rows decoded and drawn at a time: 32 rows of a form's width take some 128 KiB.
constexpr int kBandRows = 32;

// The decoder writes the bytes of Qt's 32-bit RGB pixels directly.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kPixelLayout = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kPixelLayout = JCS_EXT_XRGB;
#endif

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the call that started the decoding.
struct ErrorExit {
    jpeg_error_mgr manager; // first: libjpeg passes a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1);
}

// A damaged picture's warnings: the decoder carries on (filling what is missing with grey), and
// nobody reads standard error.
void keepQuiet(j_common_ptr) {}

void prepare(jpeg_decompress_struct &info, ErrorExit &error)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = keepQuiet;
}

// Called after setjmp: an error jumps back to the caller.
void readHeader(jpeg_decompress_struct &info, const QByteArray &jpeg)
{
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
}

bool streamable(const jpeg_decompress_struct &info)
{
    const bool colourOrGrey = (info.jpeg_color_space == JCS_YCbCr && info.num_components == 3)
                              || (info.jpeg_color_space == JCS_RGB && info.num_components == 3)
                              || (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1);
    return colourOrGrey && !jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct *>(&info));
}

// Decodes the rows [first, last) of the picture into `band`, as many rows at a time as it holds,
// and calls `draw(row, rows)` for each band filled. False when the decoding failed; the bands
// drawn before stay drawn. No object with a destructor may live in this function after setjmp.
bool decodeRows(const QByteArray &jpeg, int first, int last, QImage &band, const std::function<void(int, int)> &draw,
                int *drawnUntil)
{
    std::vector<JSAMPROW> rows(size_t(band.height()));
    for (int i = 0; i < band.height(); ++i)
        rows[size_t(i)] = band.scanLine(i);
    jpeg_decompress_struct info {};
    ErrorExit error {};
    prepare(info, error);
    *drawnUntil = first;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    readHeader(info, jpeg); // told streamable when it was shown
    info.out_color_space = kPixelLayout;
    jpeg_start_decompress(&info);
    const int end = std::min(last, int(info.output_height));
    // The band's rows must hold what the decoder writes into them.
    if (info.output_width != JDIMENSION(band.width()) || first >= end) {
        jpeg_destroy_decompress(&info);
        return first >= end;
    }
    if (first > 0)
        jpeg_skip_scanlines(&info, JDIMENSION(first));
    while (int(info.output_scanline) < end) {
        const int row = int(info.output_scanline);
        const int wanted = std::min(band.height(), end - row);
        int filled = 0;
        while (filled < wanted) {
            const JDIMENSION read = jpeg_read_scanlines(&info, rows.data() + filled, JDIMENSION(wanted - filled));
            if (read == 0) { // only a suspending source gives none; ours never should
                jpeg_destroy_decompress(&info);
                return false;
            }
            filled += int(read);
        }
        draw(row, filled);
        *drawnUntil = row + filled;
    }
    jpeg_destroy_decompress(&info); // unread rows need no finishing
    return true;
}

class StreamedPicture : public QObject
{
public:
    StreamedPicture(QLabel *label, const QByteArray &jpeg, const QSize &size)
        : QObject(label), m_jpeg(jpeg), m_size(size)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        QPainter painter(label);
        paint(painter, label->contentsRect(), static_cast<QPaintEvent *>(event)->rect(), label->palette().window());
        return true;
    }

private:
    void paint(QPainter &painter, const QRect &target, const QRect &dirty, const QBrush &background) const;

    QByteArray m_jpeg;
    QSize m_size;
};

void StreamedPicture::paint(QPainter &painter, const QRect &target, const QRect &dirty, const QBrush &background) const
{
    const QRect area = dirty & target;
    if (area.isEmpty() || m_size.isEmpty())
        return;
    const bool scaled = target.size() != m_size;
    const double rowHeight = double(target.height()) / m_size.height();
    // The picture's rows under the area; a stretched picture takes a row more on either side, so
    // that its smoothing finds its neighbours.
    const int margin = scaled ? 1 : 0;
    const int first = std::max(0, int(std::floor((area.top() - target.top()) / rowHeight)) - margin);
    const int last = std::min(m_size.height(), int(std::ceil((area.bottom() + 1 - target.top()) / rowHeight)) + margin);
    if (first >= last)
        return;
    // A stretched picture is drawn in one piece: bands smoothed apart would show their seams.
    QImage band(m_size.width(), scaled ? last - first : std::min(kBandRows, last - first), QImage::Format_RGB32);
    int drawnUntil = first;
    bool whole = !band.isNull();
    if (whole) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
        const auto draw = [&](int row, int rows) {
            const QRectF to(target.left(), target.top() + row * rowHeight, target.width(), rows * rowHeight);
            painter.drawImage(to, band, QRectF(0, 0, band.width(), rows));
        };
        whole = decodeRows(m_jpeg, first, last, band, draw, &drawnUntil);
    }
    if (!whole) {
        // What could not be decoded shows the form's colour, never what the screen held before.
        const int top = target.top() + int(std::floor(drawnUntil * rowHeight));
        painter.fillRect(area & QRect(area.left(), top, area.width(), area.bottom() + 1 - top), background);
    }
}

StreamedPicture *streamedPictureOf(const QLabel *label)
{
    return label->findChild<StreamedPicture *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

QSize streamableJpegSize(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xD8\xFF"))
        return {};
    jpeg_decompress_struct info {};
    ErrorExit error {};
    prepare(info, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    readHeader(info, bytes);
    const bool ok = streamable(info);
    const int width = int(info.image_width);
    const int height = int(info.image_height);
    jpeg_destroy_decompress(&info);
    return ok ? QSize(width, height) : QSize();
}

bool showStreamedPicture(QLabel *label, const QByteArray &bytes)
{
    // A label of a class of its own may paint its picture its own way; a frame is the label's to draw.
    if (!label || typeid(*label) != typeid(QLabel) || label->frameWidth() > 0)
        return false;
    const QSize size = streamableJpegSize(bytes);
    if (size.isEmpty())
        return false;
    removeStreamedPicture(label);
    label->clear();
    new StreamedPicture(label, bytes, size);
    label->update();
    return true;
}

void removeStreamedPicture(QLabel *label)
{
    if (StreamedPicture *picture = streamedPictureOf(label)) {
        delete picture;
        label->update();
    }
}

bool hasStreamedPicture(const QLabel *label)
{
    return streamedPictureOf(label) != nullptr;
}

} // namespace kld::platform
