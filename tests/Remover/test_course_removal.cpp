// The course folder's removal: the dry run, the checks that refuse a folder, and the removal that
// follows the plan. Only temporary folders are ever removed; system folders go through the plan.
#include "course_removal.h"
#include "remover_fixture.h"
#include "remover_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace kld;
using namespace kld::remover;
using kld::test::canonical;
using kld::test::contentOf;
using kld::test::treeOf;
using kld::test::writeFile;
using kld::test::writeMarker;

namespace {

QStringList plannedPaths(const RemovalPlan &plan)
{
    QStringList paths;
    for (const PlannedEntry &entry : plan.entries)
        paths << QFile::decodeName(entry.path);
    return paths;
}

QStringList removedPaths(const RemovalResult &result)
{
    QStringList paths;
    for (const QByteArray &path : result.removed)
        paths << QFile::decodeName(path);
    return paths;
}

EntryKind kindIn(const RemovalPlan &plan, const char *path)
{
    for (const PlannedEntry &entry : plan.entries) {
        if (entry.path == path)
            return entry.kind;
    }
    ADD_FAILURE() << path << " is not in the plan";
    return EntryKind::Other;
}

// A course folder with nested folders, read-only files and a read-only folder, and links to a file
// and a folder outside it.
class CourseTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        base = canonical(root.path());
        course = base + QStringLiteral("/course");
        outside = base + QStringLiteral("/outside");
        writeFile(outside + QStringLiteral("/keep.txt"), "outside file");
        writeFile(outside + QStringLiteral("/folder/inner.txt"), "outside folder");

        writeFile(course + QStringLiteral("/SRC/KLD.lge"), "program");
        writeFile(course + QStringLiteral("/SRC/tmp/mytmp"), "picture");
        writeFile(course + QStringLiteral("/SRC/deep/a/b/c.txt"), "deep");
        writeFile(course + QStringLiteral("/settings.conf"), "secret", QFile::ReadOwner);
        writeFile(course + QStringLiteral("/SRC/locked/inner.txt"), "locked", QFile::ReadOwner);
        QFile::setPermissions(course + QStringLiteral("/SRC/locked"), QFile::ReadOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/toFile")));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/folder"), course + QStringLiteral("/SRC/toFolder")));
        writeMarker(course);
    }

    void TearDown() override
    {
        setUnlinkAt({});
        // The read-only folder of a removal that failed on purpose: let the temporary folder go.
        QFile::setPermissions(course + QStringLiteral("/SRC/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void expectOutsideIntact()
    {
        EXPECT_EQ(contentOf(outside + QStringLiteral("/keep.txt")), "outside file");
        EXPECT_EQ(contentOf(outside + QStringLiteral("/folder/inner.txt")), "outside folder");
    }

    QTemporaryDir root;
    QString base;
    QString course;
    QString outside;
};

} // namespace

TEST_F(CourseTree, TheRemovalTakesExactlyWhatTheDryRunListed)
{
    const QStringList before = treeOf(course);
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    EXPECT_EQ(treeOf(course), before) << "the dry run changes nothing";
    EXPECT_EQ(plan.check.canonicalPath, course);

    // Everything inside is listed, links as links and not what they lead to.
    QStringList listed = plannedPaths(plan);
    listed.sort();
    EXPECT_EQ(listed, before);
    EXPECT_EQ(kindIn(plan, "toFile"), EntryKind::Link);
    EXPECT_EQ(kindIn(plan, "SRC/toFolder"), EntryKind::Link);
    EXPECT_EQ(kindIn(plan, "SRC/locked"), EntryKind::Folder);
    EXPECT_EQ(kindIn(plan, "settings.conf"), EntryKind::File);
    EXPECT_TRUE(plan.kept.empty());

    // The list shown: the folder with its files, then what lies right inside it.
    EXPECT_EQ(texts::planList(plan, false),
              (QStringList{course + QStringLiteral(" — 8 files"), QStringLiteral("    .kld-course"),
                           QStringLiteral("    SRC/ — 5 files"), QStringLiteral("    settings.conf"),
                           QStringLiteral("    toFile (link: only the link is removed)")}));
    EXPECT_EQ(texts::planList(plan, true).at(2), QStringLiteral("    SRC/ — 5 archivos"));

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Removed);
    EXPECT_TRUE(result.left.isEmpty()) << result.left.join(u'\n').toStdString();
    QStringList removed = removedPaths(result);
    ASSERT_EQ(removed.takeLast(), QString()) << "the folder itself goes last";
    removed.sort();
    EXPECT_EQ(removed, before);
    // A folder goes after what it holds.
    EXPECT_LT(removedPaths(result).indexOf(QStringLiteral("SRC/deep/a/b")), removedPaths(result).indexOf(QStringLiteral("SRC/deep/a")));
    EXPECT_FALSE(QFileInfo::exists(course));
    expectOutsideIntact();
    EXPECT_EQ(treeOf(outside), (QStringList{QStringLiteral("folder"), QStringLiteral("folder/inner.txt"), QStringLiteral("keep.txt")}));
    EXPECT_EQ(QDir::currentPath(), QStringLiteral("/")) << "the program stands in no folder it removes";
}

TEST_F(CourseTree, WhatChangedAfterTheDryRunStays)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // A file that came after the list, and a listed file that a link to the outside replaced.
    writeFile(course + QStringLiteral("/SRC/new.txt"), "new");
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/SRC/KLD.lge")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/SRC/KLD.lge")));

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, (QStringList{course + QStringLiteral("/SRC/KLD.lge"), course + QStringLiteral("/SRC/new.txt")}));
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".kld-course"), QStringLiteral("SRC"), QStringLiteral("SRC/KLD.lge"),
                                           QStringLiteral("SRC/new.txt")}));
    expectOutsideIntact();
}

TEST_F(CourseTree, TheChangingFoldersPlainFilesGoAsTheyAreThenButNoLink)
{
    writeFile(course + QStringLiteral("/.captions/1.a.captions"), "KLD");
    RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // Replaced and added after the list, as the caption registry does.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/.captions/1.a.captions")));
    writeFile(course + QStringLiteral("/.captions/1.a.captions"), "KLD_Logon");
    writeFile(course + QStringLiteral("/.captions/2.b.lock"), "");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/.captions/3.c.captions")));
    plan.changingFolder = ".captions";

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, QStringList{course + QStringLiteral("/.captions/3.c.captions")});
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".captions"), QStringLiteral(".captions/3.c.captions"),
                                           QStringLiteral(".kld-course")}));
    expectOutsideIntact();

    // Without the link, everything goes.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/.captions/3.c.captions")));
    RemovalPlan again = planRemoval(course);
    writeFile(course + QStringLiteral("/.captions/4.d.captions"), "KLD");
    again.changingFolder = ".captions";
    EXPECT_EQ(removeCourseFolder(again).outcome, RemovalResult::Outcome::Removed);
    EXPECT_FALSE(QFileInfo::exists(course));
}

TEST_F(CourseTree, AFolderPutInThePlannedOnesPlaceIsNotRemoved)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    const QString moved = base + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().rename(course, moved));
    writeFile(course + QStringLiteral("/other.txt"), "another folder");
    writeMarker(course);

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Refused);
    EXPECT_EQ(result.refusals, QList<Refusal>{Refusal::ChangedSincePlan});
    EXPECT_EQ(contentOf(course + QStringLiteral("/other.txt")), "another folder");
    EXPECT_EQ(contentOf(moved + QStringLiteral("/SRC/KLD.lge")), "program");
}

TEST_F(CourseTree, AFolderGoneBeforeTheRemovalIsMissingAndNothingElseIsTouched)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(QDir(course).removeRecursively());
    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Missing);
    EXPECT_TRUE(result.removed.isEmpty());
    expectOutsideIntact();

    EXPECT_TRUE(planRemoval(course).check.missing);
}

TEST_F(CourseTree, AFailedUnlinkIsReportedAndTheRestGoes)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    setUnlinkAt([](int folder, const char *name, int flags) {
        if (std::strcmp(name, "mytmp") == 0) {
            errno = EACCES;
            return -1;
        }
        return ::unlinkat(folder, name, flags);
    });
    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, QStringList{course + QStringLiteral("/SRC/tmp/mytmp")});
    // Its folders stay with it, and the marker, so that the uninstaller can try again; everything
    // else is gone.
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".kld-course"), QStringLiteral("SRC"), QStringLiteral("SRC/tmp"),
                                           QStringLiteral("SRC/tmp/mytmp")}));
    EXPECT_TRUE(planRemoval(course).removable());
    expectOutsideIntact();

    const QString report = texts::incompleteMessage(result.left, false);
    EXPECT_TRUE(report.contains(course + QStringLiteral("/SRC/tmp/mytmp")));
    EXPECT_TRUE(report.startsWith(QStringLiteral("The Program was not uninstalled completely. 1 item could not be removed:")));
}

TEST(IncompleteReport, CountsEverythingLeftAndNamesTheFirstThree)
{
    const QStringList left{QStringLiteral("/c/a"), QStringLiteral("/c/b?"), QStringLiteral("/c/d"), QStringLiteral("/c/e")};
    const QString english = texts::incompleteMessage(left, false);
    EXPECT_EQ(english, QString::fromUtf8("The Program was not uninstalled completely. 4 items could not be removed, among "
                                         "them:\r\n/c/a\r\n/c/b？\r\n/c/d"));
    EXPECT_FALSE(english.contains(QLatin1Char('?'))) << "a path must not make the report a question";
    EXPECT_EQ(texts::incompleteMessage(left.mid(0, 2), true),
              QString::fromUtf8("El programa no ha sido eliminado por completo. No se pudieron eliminar 2 elementos:"
                                "\r\n/c/a\r\n/c/b？"));
}

// Each folder the uninstaller must refuse, with its reason. The system's folders are only planned;
// the temporary ones are also handed to the removal, which must leave them whole.
TEST(RefusedFolders, EachIsRefusedWithItsReasonAndNothingIsRemoved)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = canonical(root.path());

    // A marked course folder reached through a link.
    const QString real = base + QStringLiteral("/real");
    writeFile(real + QStringLiteral("/SRC/KLD.lge"));
    writeMarker(real);
    ASSERT_TRUE(QFile::link(real, base + QStringLiteral("/linked")));
    // Unmarked, and marked for another folder (copied in, or moved).
    writeFile(base + QStringLiteral("/unmarked/SRC/KLD.lge"));
    writeFile(base + QStringLiteral("/copied/SRC/KLD.lge"));
    writeMarker(base + QStringLiteral("/copied"), real);
    // A marker that is a link to a true one.
    writeFile(base + QStringLiteral("/linkmarker/SRC/KLD.lge"));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/copied/.kld-course"), base + QStringLiteral("/linkmarker/.kld-course")));
    // A marked file, not a folder.
    writeFile(base + QStringLiteral("/plain"), "plain");
    const QStringList sentinel = treeOf(base);

    const QString home = QDir::homePath();
    const struct {
        QString folder;
        Refusal reason;
        bool temporary;     // handed to the removal too
        bool onlyReason = temporary;
    } cases[] = {
        {QStringLiteral("/"), Refusal::RootFolder, false},
        {QStringLiteral("/usr"), Refusal::TopLevelFolder, false},
        {home, Refusal::HomeFolder, false},
        {QFileInfo(home).path(), Refusal::HomeFolder, false},
        {QStringLiteral("/dev/shm"), Refusal::MountPoint, false},
        {QStringLiteral("course"), Refusal::NotAbsolute, false},
        {QStringLiteral("./") + base, Refusal::NotAbsolute, false},
        {base + QStringLiteral("/linked"), Refusal::SymbolicLink, true},
        {base + QStringLiteral("/linked/"), Refusal::SymbolicLink, true},
        {base + QStringLiteral("/unmarked"), Refusal::NoMarker, true},
        {base + QStringLiteral("/copied"), Refusal::MarkerNamesAnother, true},
        {base + QStringLiteral("/linkmarker"), Refusal::MarkerNamesAnother, true},
        {base + QStringLiteral("/plain"), Refusal::NotAFolder, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        if (c.folder == QLatin1String("/dev/shm") && !QFileInfo(c.folder).isDir())
            continue;   // no such mount on this machine
        const RemovalPlan plan = planRemoval(c.folder);
        EXPECT_FALSE(plan.removable());
        EXPECT_FALSE(plan.check.missing);
        EXPECT_TRUE(plan.check.refusals.contains(c.reason));
        EXPECT_TRUE(plan.entries.empty());
        EXPECT_FALSE(texts::refusedMessage(c.folder, plan.check.refusals, false).isEmpty());
        if (c.onlyReason) {   // the other checks let these folders through
            EXPECT_EQ(plan.check.refusals, QList<Refusal>{c.reason});
        }
        if (c.temporary) {
            const RemovalResult result = removeCourseFolder(plan);
            EXPECT_EQ(result.outcome, RemovalResult::Outcome::Refused);
            EXPECT_TRUE(result.removed.isEmpty());
        }
    }
    // The marker is the first check: the system's folders hold none.
    EXPECT_EQ(planRemoval(QStringLiteral("/")).check.refusals.first(), Refusal::NoMarker);
    EXPECT_EQ(treeOf(base), sentinel);
    EXPECT_EQ(contentOf(real + QStringLiteral("/SRC/KLD.lge")), "content");
}

TEST(RefusedFolders, TheHomeFolderAndItsAncestorsAndOtherUsersFoldersAreRefused)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = canonical(root.path());
    const QString course = base + QStringLiteral("/home");
    writeFile(course + QStringLiteral("/user/notes.txt"), "mine");
    writeMarker(course);
    writeMarker(course + QStringLiteral("/user"));
    ASSERT_TRUE(planRemoval(course).removable()) << "a marked folder, while HOME is elsewhere";

    const QByteArray oldHome = qgetenv("HOME");
    for (const QString &home : {course + QStringLiteral("/user"), course + QStringLiteral("/user/")}) {
        qputenv("HOME", QFile::encodeName(home));
        EXPECT_EQ(planRemoval(course).check.refusals, QList<Refusal>{Refusal::HomeFolder}) << "an ancestor of " << home.toStdString();
        EXPECT_EQ(planRemoval(course + QStringLiteral("/user")).check.refusals, QList<Refusal>{Refusal::HomeFolder});
        EXPECT_EQ(removeCourseFolder(planRemoval(course)).outcome, RemovalResult::Outcome::Refused);
    }
    qputenv("HOME", oldHome);
    EXPECT_EQ(contentOf(course + QStringLiteral("/user/notes.txt")), "mine");

    if (::geteuid() == 0) {
        // Another user's folder, however marked.
        ASSERT_EQ(::chown(QFile::encodeName(course).constData(), 65534, 65534), 0);
        EXPECT_EQ(planRemoval(course).check.refusals, QList<Refusal>{Refusal::NotOwned});
    }
}

TEST(RefusedFolders, ReasonsReadInBothLanguages)
{
    const QList<Refusal> refusals{Refusal::NoMarker, Refusal::SymbolicLink, Refusal::MountPoint};
    EXPECT_EQ(texts::refusedMessage(QStringLiteral("/srv/kld"), refusals, false),
              QStringLiteral("Nothing was removed. The folder /srv/kld was left in place because it is not marked as an "
                             "installed course, it is a symbolic link and it is a mount point."));
    EXPECT_EQ(texts::refusedMessage(QStringLiteral("/srv/kld"), refusals, true),
              QString::fromUtf8("No se eliminó nada. La carpeta /srv/kld se dejó en su lugar porque no está marcada como "
                                "un curso instalado, es un enlace simbólico y es un punto de montaje."));
}
