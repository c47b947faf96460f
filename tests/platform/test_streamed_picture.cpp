// A JPEG shown over a label without its decoded pixels kept: what is painted, whole or in part,
// at the picture's size or stretched, is what Qt's own decoding shows; what cannot be streamed is
// refused and left to the usual loading; a damaged picture never leaves the area unpainted.
#include "platform/widgets/streamed_picture.h"

#include "picture_samples.h"

#include <QImageWriter>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace kld::platform;

namespace {

const QColor kUnpainted(255, 0, 255);

std::unique_ptr<QLabel> pictureLabel(QSize size)
{
    auto label = std::make_unique<QLabel>();
    label->setScaledContents(true);
    label->resize(size);
    return label;
}

// What the label paints in the area, on a canvas where anything left unpainted shows magenta.
QImage painted(QLabel &label, const QRect &area)
{
    QImage canvas(label.size(), QImage::Format_RGB32);
    canvas.fill(kUnpainted);
    label.render(&canvas, area.topLeft(), QRegion(area));
    return canvas.copy(area);
}

int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The JPEG with every segment of one marker taken out of its header.
QByteArray withoutSegments(const QByteArray &jpeg, unsigned char marker)
{
    QByteArray out = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        const auto kind = static_cast<unsigned char>(jpeg[at + 1]);
        if (kind == 0xDA)   // the scan: the rest is picture data
            break;
        const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (kind != marker)
            out += jpeg.mid(at, length + 2);
        at += length + 2;
    }
    return out + jpeg.mid(at);
}

} // namespace

TEST(StreamedPicture, PaintsQtsOwnPixelsWholeAndInPart)
{
    // The logon's size takes many bands; the small one fills part of one.
    for (const QSize size : {QSize(1008, 680), QSize(41, 37)}) {
        const QByteArray jpeg = encoded(gradientPicture(size), "JPG");
        const QImage expected = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
        auto label = pictureLabel(size);
        EXPECT_EQ(streamableJpegSize(jpeg), size);
        ASSERT_TRUE(showStreamedPicture(label.get(), jpeg));
        EXPECT_TRUE(hasStreamedPicture(label.get()));
        EXPECT_TRUE(label->pixmap().isNull()) << "no decoded copy is kept";

        EXPECT_EQ(painted(*label, label->rect()), expected) << size.width();
        // A repaint of a small area, as under a label whose text changed, starting mid-band.
        const QRect area = QRect(QPoint(size.width() / 4, size.height() / 2 - 3), size / 5) & label->rect();
        EXPECT_EQ(painted(*label, area), expected.copy(area)) << size.width();
    }
}

TEST(StreamedPicture, StretchedOverALargerOrSmallerLabelLikeTheWholePictureDrawnSmoothly)
{
    const QSize size(1008, 680);
    const QByteArray jpeg = encoded(gradientPicture(size), "JPG");
    const QImage decoded = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    // The logon on an 800 x 600 screen, and a picture shown larger than it is.
    for (const QSize shown : {QSize(799, 539), QSize(1260, 850)}) {
        QImage expected(shown, QImage::Format_RGB32);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(expected.rect(), decoded);
        painter.end();

        auto label = pictureLabel(shown);
        ASSERT_TRUE(showStreamedPicture(label.get(), jpeg));
        EXPECT_LE(largestDifference(painted(*label, label->rect()), expected), 2) << shown.width();
        const QRect area(100, 301, 250, 45);
        EXPECT_LE(largestDifference(painted(*label, area), expected.copy(area)), 2) << shown.width();
    }
}

TEST(StreamedPicture, WhatCannotBeStreamedIsRefusedAndTheLabelKeepsItsPicture)
{
    const QImage picture = gradientPicture({64, 48});
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(picture));
    }
    const QByteArray sequential = encoded(picture, "JPG");
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"progressive JPEG", progressive},
        {"PNG", encoded(picture, "PNG")},
        {"a JPEG cut off in its header", sequential.left(40)},
        {"JPEG's first bytes and nothing of a picture", QByteArray("\xFF\xD8\xFF\xE0 no picture here")},
        {"nothing", QByteArray()},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(streamableJpegSize(c.bytes).isEmpty()) << c.what;
        auto label = pictureLabel({64, 48});
        label->setPixmap(QPixmap::fromImage(picture));
        EXPECT_FALSE(showStreamedPicture(label.get(), c.bytes)) << c.what;
        EXPECT_FALSE(hasStreamedPicture(label.get())) << c.what;
        EXPECT_FALSE(label->pixmap().isNull()) << c.what;
    }

    // A label of a class of its own paints its own way, however it was declared.
    class OwnLabel : public QLabel
    {
    };
    OwnLabel own;
    EXPECT_FALSE(showStreamedPicture(&own, sequential));
    // A framed one draws its frame.
    auto framed = pictureLabel({64, 48});
    framed->setFrameStyle(QFrame::Box);
    EXPECT_FALSE(showStreamedPicture(framed.get(), sequential));
    EXPECT_FALSE(showStreamedPicture(nullptr, sequential));
}

TEST(StreamedPicture, ADamagedPictureLeavesNothingUnpainted)
{
    const QSize size(320, 200);
    const QByteArray jpeg = encoded(gradientPicture(size), "JPG");
    auto label = pictureLabel(size);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::darkGreen);
    label->setPalette(palette);

    // Cut off in its rows: the decoder fills what is missing and carries on.
    ASSERT_TRUE(showStreamedPicture(label.get(), jpeg.left(jpeg.size() * 3 / 5)));
    const QImage cut = painted(*label, label->rect());
    const QImage whole = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(cut.copy(0, 0, size.width(), 40), whole.copy(0, 0, size.width(), 40)) << "the rows before the cut";
    EXPECT_NE(cut.pixel(size.width() - 1, size.height() - 1), kUnpainted.rgb());

    // Without its quantisation tables it cannot be decoded at all: the form's colour shows.
    const QByteArray noTables = withoutSegments(jpeg, 0xDB);
    ASSERT_LT(noTables.size(), jpeg.size());
    ASSERT_TRUE(showStreamedPicture(label.get(), noTables));
    const QImage failed = painted(*label, label->rect());
    QImage green(size, QImage::Format_RGB32);
    green.fill(Qt::darkGreen);
    EXPECT_EQ(failed, green);
}

TEST(StreamedPicture, ReplacedAndRemoved)
{
    const QSize size(60, 40);
    auto label = pictureLabel(size);
    QImage red(size, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(showStreamedPicture(label.get(), encoded(gradientPicture(size), "JPG")));
    ASSERT_TRUE(showStreamedPicture(label.get(), encoded(red, "JPG")));
    EXPECT_EQ(label->findChildren<QObject *>().size(), 1) << "the first picture is gone";
    EXPECT_LE(largestDifference(painted(*label, label->rect()), red), 2);

    removeStreamedPicture(label.get());
    EXPECT_FALSE(hasStreamedPicture(label.get()));
    EXPECT_EQ(painted(*label, label->rect()).pixel(30, 20), label->palette().window().color().rgb())
        << "an empty label again";
}
