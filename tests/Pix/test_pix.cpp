// The built PIX: a picture it holds is written to "<its name>.jpg" in the temporary folder; a
// request that names no picture of its own, or could name a path, touches no file.
#include "shared/players/player_test_support.h"

#include "platform/paths.h"
#include "platform/resources.h"

#include <QCoreApplication>

#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

using namespace kld::test;
using namespace kld::platform;

namespace {

const QString kPix = QStringLiteral(PIX_PROGRAM);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder under the course folder, with its size.
QStringList courseTree()
{
    QStringList entries;
    QDirIterator it(courseFolder(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << QStringLiteral("%1 %2").arg(it.filePath()).arg(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

class PixPlayer : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(useResourceBundle(QStringLiteral(PIX_BUNDLE)));
    }
};

TEST_F(PixPlayer, WritesAPictureItHoldsUnderItsOwnName)
{
    for (const QString &name : {QStringLiteral("Airplane_Pic"), QStringLiteral("kld_logo_pic")}) {
        ASSERT_TRUE(runToEnd(kPix, {name}));
        const QString target = tempFolder() + QLatin1Char('/') + name.toUpper() + QStringLiteral(".jpg");
        EXPECT_EQ(fileBytes(target), loadResource(name)) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pictureFilePath(QCoreApplication::applicationPid())));
}

// PIX's set: 198 of the word-drop game's pictures (the sleeping game's among them) and 54 of its
// own, the course's logo among them; every one a picture.
TEST_F(PixPlayer, HoldsMostOfTheGamesPicturesAndFiftyFourOfItsOwn)
{
    const QStringList pix = resourceNames();
    ASSERT_TRUE(useResourceBundle(QStringLiteral(KLDP_BUNDLE)));
    const QStringList kldp = resourceNames();
    QStringList shared, own;
    for (const QString &name : pix)
        (kldp.contains(name) ? shared : own) << name;
    EXPECT_EQ(pix.size(), 252);
    EXPECT_EQ(shared.size(), 198);
    EXPECT_EQ(own.size(), 54);
    EXPECT_TRUE(shared.contains(QStringLiteral("SLEEPING_PIC")));
    EXPECT_TRUE(own.contains(QStringLiteral("KLD_LOGO_PIC")));

    ASSERT_TRUE(useResourceBundle(QStringLiteral(PIX_BUNDLE)));
    for (const QString &name : pix) {
        EXPECT_TRUE(name.endsWith(QStringLiteral("_PIC"))) << name.toStdString();
        EXPECT_EQ(QImage::fromData(loadResource(name)).size(), QSize(448, 400)) << name.toStdString();
    }
}

TEST_F(PixPlayer, ARequestThatIsNoPictureOfItsOwnTouchesNoFile)
{
    ASSERT_TRUE(runToEnd(kPix, {QStringLiteral("Airplane_Pic")}));
    const QStringList before = courseTree();
    for (const QString &request :
         {QStringLiteral("../x"), QStringLiteral("../Airplane_Pic"), QStringLiteral("..\\Airplane_Pic"),
          QStringLiteral("tmp/Airplane_Pic"), QStringLiteral(".."), QStringLiteral("/tmp/x"),
          QStringLiteral("Spaceship_Pic"), QString()}) {
        ASSERT_TRUE(runToEnd(kPix, {request})) << request.toStdString();
        EXPECT_EQ(courseTree(), before) << request.toStdString();
    }
}

} // namespace
