// Pictures read by their first bytes, large ones into memory of their own: the same pixels as Qt's
// own reading, from files without a suffix and from bytes.
#include "platform/widgets/picture_reading.h"

#include "picture_samples.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld::platform;

TEST(PictureFormat, IsToldByThePicturesFirstBytes)
{
    const QImage picture = gradientPicture({16, 16});
    const struct {
        QByteArray head;
        QByteArray format;
    } cases[] = {
        {encoded(picture, "JPG"), "jpg"},
        {encoded(picture, "PNG"), "png"},
        {encoded(picture, "BMP"), "bmp"},
        {QByteArray("GIF89a\x10\x00\x10\x00", 10), "gif"},
        {QByteArray("GIF87a", 6), "gif"},
        {QByteArray("\0\0\1\0\1\0", 6), "ico"},
        {QByteArray("\0\0\2\0\1\0", 6), ""},   // a cursor file is no icon
        {QByteArray("\x89PNG"), ""},            // cut short
        {QByteArray("RIFF....WAVE"), ""},
        {QByteArray(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pictureFormat(c.head.left(8)), c.format) << c.head.left(8).toHex().constData();
}

TEST(ReadPicture, GivesQtsOwnPixelsFromFilesWithoutSuffixAndFromBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The large one fills more than one huge page (the logon's background is 1008 x 680).
    for (const QSize size : {QSize(58, 58), QSize(1008, 680)}) {
        const QImage picture = gradientPicture(size);
        // PPM's first bytes are not told apart: Qt finds its reader by the contents.
        for (const char *format : {"JPG", "PNG", "BMP", "PPM"}) {
            const QByteArray bytes = encoded(picture, format);
            const QImage expected = QImage::fromData(bytes, format);
            ASSERT_FALSE(expected.isNull()) << format;

            const QString file = folder.filePath(QStringLiteral("mytmp"));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();

            const QImage fromFile = readPicture(file);
            const QImage fromBytes = readPictureData(bytes);
            EXPECT_EQ(fromFile, expected) << format << " " << size.width();
            EXPECT_EQ(fromBytes, expected) << format << " " << size.width();
            EXPECT_EQ(fromFile.format(), expected.format()) << format;

            // The pixmap shares the decoded picture and keeps it after the image is gone.
            QPixmap pixmap = loadPixmap(file);
            EXPECT_EQ(pixmap.size(), size);
            EXPECT_EQ(pixmap.toImage().convertToFormat(expected.format()), expected) << format;
            EXPECT_EQ(loadPixmapData(bytes).toImage().convertToFormat(expected.format()), expected) << format;
        }
    }
}

TEST(ReadPicture, WhatIsNoPictureGivesANullPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString junk = folder.filePath(QStringLiteral("junk"));
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("this is no picture at all");
    out.close();

    EXPECT_TRUE(readPicture(junk).isNull());
    EXPECT_TRUE(readPicture(folder.filePath(QStringLiteral("missing"))).isNull());
    EXPECT_TRUE(readPicture(folder.path()).isNull());
    EXPECT_TRUE(readPictureData({}).isNull());
    EXPECT_TRUE(loadPixmapData("\x89PNG\r\n\x1A\n but broken").isNull());
}
