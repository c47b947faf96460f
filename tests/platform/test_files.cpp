// Files handed from one step or program to another: whole or not at all, a link at the name
// replaced rather than followed, and a failure that says where.
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld::platform;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ReplaceFile, WritesTheWholeContentOverTheOldAndLeavesNothingBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mytemp"));
    ASSERT_TRUE(replaceFile(path, QByteArray("old")));
    const QByteArray picture(300000, 'p');
    ASSERT_TRUE(replaceFile(path, picture));
    EXPECT_EQ(contentOf(path), picture);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mytemp")});
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(ReplaceFile, ReplacesALinkAtTheNameAndNotWhatItPointsTo)
{
    QTemporaryDir folder;
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(replaceFile(elsewhere, QByteArray("keep")));
    const QString path = folder.filePath(QStringLiteral("tmp.txt"));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    ASSERT_TRUE(replaceFile(path, QByteArray("new")));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), QByteArray("new"));
    EXPECT_EQ(contentOf(elsewhere), QByteArray("keep"));
}

TEST(ReplaceFile, AFolderThatIsNotThereFailsWithItsNameAndCreatesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/mytemp"));
    QString error;
    EXPECT_FALSE(replaceFile(path, QByteArray("x"), &error));
    EXPECT_TRUE(error.startsWith(path)) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));

    // A folder at the name itself: the rename fails and the temporary file goes.
    const QString taken = folder.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
    EXPECT_FALSE(replaceFile(taken, QByteArray("x"), &error));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
