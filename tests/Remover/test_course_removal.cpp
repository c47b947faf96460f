// The course folder's removal: the dry run, the checks that refuse a folder, and the removal that
// follows the plan. Only temporary folders are ever removed; system folders go through the plan.
#include "course_contents.h"
#include "course_removal.h"
#include "remover_fixture.h"
#include "remover_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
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
using kld::test::writeManifest;
using kld::test::writeMarker;

namespace {

// Keeps the plan's own order, so a test that compares the result with treeOf(), which is sorted,
// has to sort it first.
QStringList plannedPaths(const RemovalPlan &plan)
{
    QStringList paths;
    for (const PlannedEntry &entry : plan.entries)
        paths << QFile::decodeName(entry.path);
    return paths;
}

// Keeps the order in which things were removed. The course folder itself appears as an empty path,
// since the paths are relative to it.
QStringList removedPaths(const RemovalResult &result)
{
    QStringList paths;
    for (const QByteArray &path : result.removed)
        paths << QFile::decodeName(path);
    return paths;
}

// A path that is not in the plan fails the test here. ADD_FAILURE does not leave the function, so
// a value is still needed: Other differs from the Link, Folder and File that the callers expect.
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
// and a folder outside it, all of it the course's: by the rules of the build, or as the manifest
// lists it.
class CourseTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test body from running, so no test goes on with
        // paths built from an empty root.
        ASSERT_TRUE(root.isValid());
        // The tests compare these paths with the plan's canonicalPath and with the paths in the
        // results, so a link on the way to the temporary folder has to be resolved here.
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
        // Comes after inner.txt is written, because a folder without write permission takes no new
        // entries from an ordinary user. The removal has to cope with that permission to empty the
        // folder.
        QFile::setPermissions(course + QStringLiteral("/SRC/locked"), QFile::ReadOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/toFile")));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/folder"), course + QStringLiteral("/SRC/toFolder")));
        // Lists what is the course's only by being named here, the two links included.
        // SRC/KLD.lge, SRC/tmp and settings.conf are left out, as the rules of the build cover
        // them.
        writeManifest(course, {QStringLiteral("SRC/deep/a/b/c.txt"), QStringLiteral("SRC/locked/inner.txt"),
                               QStringLiteral("toFile"), QStringLiteral("SRC/toFolder")});
        writeMarker(course);
    }

    void TearDown() override
    {
        // The replacement is set through a free function and not held by the fixture, so one that
        // a test put in would still be in force in the next test.
        setUnlinkAt({});
        // The read-only folder of a removal that failed on purpose: let the temporary folder go.
        QFile::setPermissions(course + QStringLiteral("/SRC/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Both files are the targets of links inside the course folder, directly or through the linked
    // folder. A removal that followed a link instead of unlinking it would show here.
    void expectOutsideIntact()
    {
        EXPECT_EQ(contentOf(outside + QStringLiteral("/keep.txt")), "outside file");
        EXPECT_EQ(contentOf(outside + QStringLiteral("/folder/inner.txt")), "outside folder");
    }

    // Deletes the temporary folder when the fixture is destroyed, which is after TearDown() has
    // given the locked folder its write permission back.
    QTemporaryDir root;
    QString base;
    QString course;
    // Lies beside the course folder and not in it, so nothing the removal does may change it.
    QString outside;
};

} // namespace

TEST_F(CourseTree, TheRemovalTakesExactlyWhatTheDryRunListed)
{
    // The reference for the whole test: the plan's list, the tree after the dry run and the
    // removal's report must each equal it.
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
              (QStringList{course + QStringLiteral(" — 9 files"), QStringLiteral("    .kld-course"),
                           QStringLiteral("    .kld-manifest"), QStringLiteral("    SRC/ — 5 files"), QStringLiteral("    settings.conf"),
                           QStringLiteral("    toFile (link: only the link is removed)")}));
    // Links count as files and folders do not count: SRC holds KLD.lge, mytmp, c.txt, inner.txt
    // and the link toFolder, which makes 5, and the two dot files, settings.conf and toFile bring
    // the first line to 9. Index 3 is the SRC line, after the folder's own line and the two dot
    // files.
    EXPECT_EQ(texts::planList(plan, true).at(3), QStringLiteral("    SRC/ — 5 archivos"));

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Removed);
    EXPECT_TRUE(result.left.isEmpty()) << result.left.join(u'\n').toStdString();
    QStringList removed = removedPaths(result);
    // The empty path stands for the course folder. It is taken off before the comparison because
    // treeOf() does not list the root it is given.
    ASSERT_EQ(removed.takeLast(), QString()) << "the folder itself goes last";
    // Sorting loses the order of the removal, so the check of that order below asks removedPaths()
    // for a fresh list.
    removed.sort();
    EXPECT_EQ(removed, before);
    // A folder goes after what it holds.
    EXPECT_LT(removedPaths(result).indexOf(QStringLiteral("SRC/deep/a/b")), removedPaths(result).indexOf(QStringLiteral("SRC/deep/a")));
    EXPECT_FALSE(QFileInfo::exists(course));
    expectOutsideIntact();
    EXPECT_EQ(treeOf(outside), (QStringList{QStringLiteral("folder"), QStringLiteral("folder/inner.txt"), QStringLiteral("keep.txt")}));
    // The working directory belongs to the whole process, so tests that run later in it start from
    // / as well and must not rely on relative paths.
    EXPECT_EQ(QDir::currentPath(), QStringLiteral("/")) << "the program stands in no folder it removes";
}

TEST_F(CourseTree, WhatChangedAfterTheDryRunStays)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // A file that came after the list, and a listed file that a link to the outside replaced.
    writeFile(course + QStringLiteral("/SRC/new.txt"), "new");
    // The name stays in the plan as a file while the entry on disk becomes a link, so a removal
    // that went by the name alone would take it.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/SRC/KLD.lge")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/SRC/KLD.lge")));

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    // Compared without sorting, so the order of the leftovers is part of what is checked. The
    // replaced file and the new one are reported alike.
    EXPECT_EQ(result.left, (QStringList{course + QStringLiteral("/SRC/KLD.lge"), course + QStringLiteral("/SRC/new.txt")}));
    // SRC stays because it still holds the two leftovers, and the marker and manifest stay because
    // the removal is not complete. The other planned entries, such as settings.conf and SRC/deep,
    // are gone.
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".kld-course"), QStringLiteral(".kld-manifest"), QStringLiteral("SRC"),
                                           QStringLiteral("SRC/KLD.lge"), QStringLiteral("SRC/new.txt")}));
    expectOutsideIntact();
}

TEST_F(CourseTree, TheChangingFoldersPlainFilesGoAsTheyAreThenButNoLink)
{
    // Written before the plan is made, so that the folder and this file are both listed in it.
    writeFile(course + QStringLiteral("/.captions/1.a.captions"), "KLD");
    RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // Replaced and added after the list, as the caption registry does.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/.captions/1.a.captions")));
    // A new file under a planned name, followed by one under a name the plan does not have. In any
    // other folder both would stay, as in the test above.
    writeFile(course + QStringLiteral("/.captions/1.a.captions"), "KLD_Logon");
    writeFile(course + QStringLiteral("/.captions/2.b.lock"), "");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), course + QStringLiteral("/.captions/3.c.captions")));
    // Set by the caller on a finished plan, as a path relative to the course folder. It loosens
    // the comparison with the plan for plain files in this folder alone; the link added there
    // still has to stay.
    plan.changingFolder = ".captions";

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, QStringList{course + QStringLiteral("/.captions/3.c.captions")});
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".captions"), QStringLiteral(".captions/3.c.captions"),
                                           QStringLiteral(".kld-course"), QStringLiteral(".kld-manifest")}));
    expectOutsideIntact();

    // Without the link, everything goes.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/.captions/3.c.captions")));
    // The first removal left the marker in place, so the folder can be planned again. The file
    // written next is missing from this plan and goes only because changingFolder is set.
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
    // A rename within the same file system moves the planned folder itself. What is then created
    // under the old path is a different folder with the same name.
    ASSERT_TRUE(QDir().rename(course, moved));
    writeFile(course + QStringLiteral("/other.txt"), "another folder");
    // With a correct marker the new folder passes the checks on path and marker. Only what the
    // plan remembers of the folder it looked at can tell the two apart, hence ChangedSincePlan as
    // the single refusal.
    writeMarker(course);

    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Refused);
    EXPECT_EQ(result.refusals, QList<Refusal>{Refusal::ChangedSincePlan});
    EXPECT_EQ(contentOf(course + QStringLiteral("/other.txt")), "another folder");
    // The planned folder is not followed to its new place either; it keeps its files.
    EXPECT_EQ(contentOf(moved + QStringLiteral("/SRC/KLD.lge")), "program");
}

TEST_F(CourseTree, AFolderGoneBeforeTheRemovalIsMissingAndNothingElseIsTouched)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(QDir(course).removeRecursively());
    const RemovalResult result = removeCourseFolder(plan);
    // A folder that is gone has an outcome of its own, apart from Refused and Incomplete, so a
    // caller can tell that there was nothing left to do.
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Missing);
    EXPECT_TRUE(result.removed.isEmpty());
    expectOutsideIntact();

    // Planning reports the absence through check.missing, which the tests of refused folders
    // expect to be false.
    EXPECT_TRUE(planRemoval(course).check.missing);
}

TEST_F(CourseTree, AFailedUnlinkIsReportedAndTheRestGoes)
{
    const RemovalPlan plan = planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // Fails one entry by its bare name, since the removal passes a folder descriptor and a name
    // rather than a full path. Unlike file permissions, this failure also happens when the tests
    // run as root.
    setUnlinkAt([](int folder, const char *name, int flags) {
        if (std::strcmp(name, "mytmp") == 0) {
            // Follows the contract of unlinkat(), which returns -1 and leaves the reason in errno.
            errno = EACCES;
            return -1;
        }
        // The flags must be passed on unchanged, because unlinkat() removes a folder only when
        // AT_REMOVEDIR is among them.
        return ::unlinkat(folder, name, flags);
    });
    const RemovalResult result = removeCourseFolder(plan);
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, QStringList{course + QStringLiteral("/SRC/tmp/mytmp")});
    // Its folders stay with it, and the marker, so that the uninstaller can try again; everything
    // else is gone.
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral(".kld-course"), QStringLiteral(".kld-manifest"), QStringLiteral("SRC"),
                                           QStringLiteral("SRC/tmp"), QStringLiteral("SRC/tmp/mytmp")}));
    EXPECT_TRUE(planRemoval(course).removable());
    expectOutsideIntact();

    const QString report = texts::incompleteMessage(result.left, false);
    EXPECT_TRUE(report.contains(course + QStringLiteral("/SRC/tmp/mytmp")));
    // One leftover takes the singular "1 item" and no "among them", since everything left is
    // named.
    EXPECT_TRUE(report.startsWith(QStringLiteral("The Program was not uninstalled completely. 1 item could not be removed:")));
}

TEST(IncompleteReport, CountsEverythingLeftAndNamesTheFirstThree)
{
    const QStringList left{QStringLiteral("/c/a"), QStringLiteral("/c/b?"), QStringLiteral("/c/d"), QStringLiteral("/c/e")};
    const QString english = texts::incompleteMessage(left, false);
    // The count is of all four, but only three are named, so /c/e is missing and "among them" is
    // added. The question mark in /c/b? is shown as the full-width form, and the lines are parted
    // by \r\n.
    EXPECT_EQ(english, QString::fromUtf8("The Program was not uninstalled completely. 4 items could not be removed, among "
                                         "them:\r\n/c/a\r\n/c/b？\r\n/c/d"));
    EXPECT_FALSE(english.contains(QLatin1Char('?'))) << "a path must not make the report a question";
    // Two items are within the three that can be named, so the Spanish text lists both and has no
    // words for "among them".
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
    // The marker is well formed but holds the path of `real`, so it is the comparison with the
    // folder's own path that must refuse this one.
    writeMarker(base + QStringLiteral("/copied"), real);
    // A marker that is a link to a true one.
    writeFile(base + QStringLiteral("/linkmarker/SRC/KLD.lge"));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/copied/.kld-course"), base + QStringLiteral("/linkmarker/.kld-course")));
    // A marked file, not a folder.
    writeFile(base + QStringLiteral("/plain"), "plain");
    // Taken once, after all the temporary folders are made, and compared after the last case, so a
    // change made by any of the cases shows.
    const QStringList sentinel = treeOf(base);

    // Follows the account that runs the tests. The row after it takes the parent folder, which is
    // / for a home such as /root, and expects HomeFolder there too.
    const QString home = QDir::homePath();
    const struct {
        QString folder;
        Refusal reason;
        bool temporary;     // handed to the removal too
        // A row with three values takes this from `temporary`, so the member must stay declared
        // after it. The row for the plain file gives false itself, which allows further reasons
        // beside NotAFolder.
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
        // A refused plan lists nothing, so there is no entry that a caller could act on by
        // mistake.
        EXPECT_TRUE(plan.entries.empty());
        EXPECT_FALSE(texts::refusedMessage(c.folder, plan.check.refusals, false).isEmpty());
        if (c.onlyReason) {   // the other checks let these folders through
            // Compares the whole list, so a second reason that turned up for one of these folders
            // would fail the case.
            EXPECT_EQ(plan.check.refusals, QList<Refusal>{c.reason});
        }
        if (c.temporary) {
            // The refused plan is handed over as it is: the removal has to turn it down by itself
            // and not rely on the caller having asked removable().
            const RemovalResult result = removeCourseFolder(plan);
            EXPECT_EQ(result.outcome, RemovalResult::Outcome::Refused);
            EXPECT_TRUE(result.removed.isEmpty());
        }
    }
    // The marker is the first check: the system's folders hold none.
    EXPECT_EQ(planRemoval(QStringLiteral("/")).check.refusals.first(), Refusal::NoMarker);
    // Compares the names only. The content is checked next for the folder that two of the cases
    // reach through a link.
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
    writeFile(course + QStringLiteral("/SRC/KLD.lge"), "program");
    writeMarker(course);
    // The inner folder gets a marker of its own, so that HomeFolder is the only reason left to
    // refuse it once HOME points there.
    writeMarker(course + QStringLiteral("/user"));
    const RemovalPlan elsewhere = planRemoval(course);
    ASSERT_TRUE(elsewhere.removable()) << "a marked folder, while HOME is elsewhere";
    // Only the course's own are listed to go: the user's folder is left in place.
    EXPECT_EQ(plannedPaths(elsewhere), (QStringList{QStringLiteral(".kld-course"), QStringLiteral("SRC"), QStringLiteral("SRC/KLD.lge")}));
    // The user's folder is kept as one entry; notes.txt and the marker inside it are not listed
    // separately.
    ASSERT_EQ(elsewhere.kept.size(), 1u);
    EXPECT_EQ(elsewhere.kept[0].path, QByteArray("user"));
    EXPECT_EQ(elsewhere.kept[0].reason, KeptReason::NotTheCourses);

    // The environment is shared by the whole process. Only EXPECT checks run until HOME is put
    // back, since a failed ASSERT would return early and leave the changed value to later tests.
    const QByteArray oldHome = qgetenv("HOME");
    // Both spellings of the same home are tried, because a comparison of plain strings would miss
    // the one with the slash at the end.
    for (const QString &home : {course + QStringLiteral("/user"), course + QStringLiteral("/user/")}) {
        qputenv("HOME", QFile::encodeName(home));
        EXPECT_EQ(planRemoval(course).check.refusals, QList<Refusal>{Refusal::HomeFolder}) << "an ancestor of " << home.toStdString();
        EXPECT_EQ(planRemoval(course + QStringLiteral("/user")).check.refusals, QList<Refusal>{Refusal::HomeFolder});
        // The plan is made while HOME is changed, so it is already refused when the removal gets
        // it.
        EXPECT_EQ(removeCourseFolder(planRemoval(course)).outcome, RemovalResult::Outcome::Refused);
    }
    qputenv("HOME", oldHome);
    EXPECT_EQ(contentOf(course + QStringLiteral("/user/notes.txt")), "mine");


    // Giving a folder to another user takes root's rights, so this part is passed over for other
    // accounts. It comes last because the folder is refused from then on.
    if (::geteuid() == 0) {
        // Another user's folder, however marked.
        ASSERT_EQ(::chown(QFile::encodeName(course).constData(), 65534, 65534), 0);
        EXPECT_EQ(planRemoval(course).check.refusals, QList<Refusal>{Refusal::NotOwned});
    }
}

TEST(RefusedFolders, ReasonsReadInBothLanguages)
{
    // The sentence gives the reasons in the order of this list, parted by commas, with "and" or
    // "y" before the last one.
    const QList<Refusal> refusals{Refusal::NoMarker, Refusal::SymbolicLink, Refusal::MountPoint};
    EXPECT_EQ(texts::refusedMessage(QStringLiteral("/srv/kld"), refusals, false),
              QStringLiteral("Nothing was removed. The folder /srv/kld was left in place because it is not marked as an "
                             "installed course, it is a symbolic link and it is a mount point."));
    EXPECT_EQ(texts::refusedMessage(QStringLiteral("/srv/kld"), refusals, true),
              QString::fromUtf8("No se eliminó nada. La carpeta /srv/kld se dejó en su lugar porque no está marcada como "
                                "un curso instalado, es un enlace simbólico y es un punto de montaje."));
}

// A folder marked by hand, without a manifest, that holds the user's own files beside a course's:
// the course's files go by the rules of the build, the user's stay, and so does the folder.
TEST(ForeignFiles, StayWhileTheCoursesOwnGo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = canonical(root.path()) + QStringLiteral("/local");
    // No manifest is written here, so each of these has to be recognised by the rules.
    // SRC/tmp/sub/picture.jpg has no rule for its own name and goes because all of SRC/tmp is the
    // course's.
    const QStringList own{QStringLiteral(".kld-running"), QStringLiteral("Problem No 0.txt"), QStringLiteral("SRC/KLD.lge"),
                          QStringLiteral("SRC/KLD.rcc"), QStringLiteral("SRC/KLDSDS.lge"), QStringLiteral("SRC/tmp/mytmp"),
                          QStringLiteral("SRC/tmp/sub/picture.jpg"), QStringLiteral("bin/kld-makedata"),
                          QStringLiteral("settings.conf"), QStringLiteral("share/applications/kld-course.desktop"),
                          QStringLiteral("share/icons/hicolor/256x256/apps/kld-course.png"),
                          QStringLiteral("share/kld/data/schema.sql")};
    for (const QString &path : own)
        writeFile(folder + QLatin1Char('/') + path, "course");
    // The user's files sit mostly in folders the course uses too, so a folder's name alone cannot
    // decide. SRC/KLD.lge.bak checks that a name has to match in full and not only at its
    // beginning.
    writeFile(folder + QStringLiteral("/bin/mytool"), "tool");
    writeFile(folder + QStringLiteral("/share/notes/important.txt"), "important");
    writeFile(folder + QStringLiteral("/SRC/KLD.lge.bak"), "a copy of mine");
    writeFile(folder + QStringLiteral("/share/applications/mine.desktop"), "my entry");
    writeMarker(folder);

    const RemovalPlan plan = planRemoval(folder);
    ASSERT_TRUE(plan.removable());
    EXPECT_TRUE(plan.keepsOthers());
    QStringList kept;
    for (const KeptEntry &entry : plan.kept) {
        EXPECT_EQ(entry.reason, KeptReason::NotTheCourses);
        kept << QFile::decodeName(entry.path);
    }
    kept.sort();
    // share/notes holds nothing of the course, so it is kept as a whole and important.txt is not
    // named. bin, SRC and share/applications are shared with the course, so there the single files
    // are named.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("SRC/KLD.lge.bak"), QStringLiteral("bin/mytool"),
                                 QStringLiteral("share/applications/mine.desktop"), QStringLiteral("share/notes")}));
    const QStringList lines = texts::planList(plan, false);
    EXPECT_TRUE(lines.contains(QStringLiteral("    bin/mytool — left in place (not the course's)"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("    share/notes/ — left in place (not the course's)")));
    EXPECT_TRUE(texts::planList(plan, true).contains(QString::fromUtf8("    bin/mytool — se deja en su lugar (no es del curso)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    bin/ — 1 file"))) << "only the course's own are counted";

    const RemovalResult result = removeCourseFolder(plan);
    // OthersKept means that everything planned went and only foreign entries remain. They are
    // reported in result.kept, while result.left is for what should have gone and did not.
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::OthersKept);
    EXPECT_TRUE(result.left.isEmpty()) << result.left.join(u'\n').toStdString();
    // These are full paths, unlike the relative ones in plan.kept. The copy is sorted, and
    // result.kept keeps its order for the message checked below.
    QStringList keptAfter = result.kept;
    keptAfter.sort();
    EXPECT_EQ(keptAfter, (QStringList{folder + QStringLiteral("/SRC/KLD.lge.bak"), folder + QStringLiteral("/bin/mytool"),
                                      folder + QStringLiteral("/share/applications/mine.desktop"),
                                      folder + QStringLiteral("/share/notes")}));
    // The user's files and the folders that hold them stay; the course's own, its marker and the
    // folders they alone filled go.
    EXPECT_EQ(treeOf(folder), (QStringList{QStringLiteral("SRC"), QStringLiteral("SRC/KLD.lge.bak"), QStringLiteral("bin"),
                                           QStringLiteral("bin/mytool"), QStringLiteral("share"),
                                           QStringLiteral("share/applications"), QStringLiteral("share/applications/mine.desktop"),
                                           QStringLiteral("share/notes"), QStringLiteral("share/notes/important.txt")}));
    EXPECT_EQ(contentOf(folder + QStringLiteral("/share/notes/important.txt")), "important");
    EXPECT_EQ(contentOf(folder + QStringLiteral("/bin/mytool")), "tool");
    EXPECT_FALSE(planRemoval(folder).removable()) << "no longer a course folder";

    // The message names the first three in the order of result.kept, so the expected text is built
    // from that list and not from the sorted copy.
    EXPECT_EQ(texts::othersKeptMessage(result.kept, false),
              QStringLiteral("The Program was uninstalled, but its folder stays: 4 items in it were not the Program's and "
                             "were left in place, among them:\r\n") + result.kept.mid(0, 3).join(QStringLiteral("\r\n")));
    // A single kept item takes the singular and is named in full, without words for "among them".
    EXPECT_EQ(texts::othersKeptMessage(result.kept.mid(0, 1), true),
              QString::fromUtf8("El programa ha sido eliminado, pero su carpeta se queda: 1 elemento en ella no era del "
                                "programa y se dejó en su lugar:\r\n") + result.kept[0]);
}

// The manifest adds what an installation wrote beyond this build's rules, and never reaches out of
// the folder.
TEST(ForeignFiles, TheManifestNamesWhatAnInstallationWrote)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = canonical(root.path()) + QStringLiteral("/course");
    writeFile(folder + QStringLiteral("/SRC/Old.lge"), "an older program");
    writeFile(folder + QStringLiteral("/extra/a/b.txt"), "an older bundle");
    writeFile(folder + QStringLiteral("/mine.txt"), "mine");
    writeFile(folder + QStringLiteral("/.kld-manifest"),
              "state complete\nrule extra/**\nfile SRC/Old.lge\nfile ../outside.txt\nrule /etc/**\nrule */mine.txt\n"
              "file .kld-manifest\n");
    writeFile(canonical(root.path()) + QStringLiteral("/outside.txt"), "outside");
    writeMarker(folder);

    const RemovalResult result = removeCourseFolder(planRemoval(folder));
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::OthersKept);
    EXPECT_EQ(result.kept, QStringList{folder + QStringLiteral("/mine.txt")});
    // Only the foreign file remains: with everything of the course gone, the marker and the
    // manifest go as well, and so do the emptied folders SRC and extra.
    EXPECT_EQ(treeOf(folder), QStringList{QStringLiteral("mine.txt")});
    EXPECT_EQ(contentOf(canonical(root.path()) + QStringLiteral("/outside.txt")), "outside");
}

TEST(CourseContentsRules, NameTheCoursesOwnAndNothingElse)
{
    CourseContents contents;   // this build's rules
    contents.addRule("extra/**");
    // A single star stays within one name: reports/Report 1.txt matches and reports/Report 1.txt/x
    // does not.
    contents.addRule("reports/Report *.txt");
    // Each of these must be dropped without spoiling the valid rules. The table below looks for
    // what some would have added, such as etc/passwd, up/x and settings2.conf; a "**" that was
    // accepted would turn every false in it to true.
    for (const char *invalid : {"/etc/**", "../up/**", "a/../../b", "*/x.txt", "**", "*", "SRC/?*", "./settings2.conf", ""})
        contents.addRule(invalid);
    contents.addFile("SRC/Old.lge");
    contents.addFile("../outside.txt");

    const struct {
        const char *path;
        // A folder on the way to something of the course, such as SRC or reports, is true for
        // `folder` alone, as foreign files may lie in it. A path under a ** rule, such as extra/x,
        // is true for all three: it may be a file or a folder, and all below it is the course's.
        bool file, folder, tree;
    } cases[] = {
        {"SRC/KLD.lge", true, false, false},
        {"SRC/Remover.rcc", true, false, false},
        {"SRC/KLDSDS.lge", true, false, false},
        {"SRC/Old.lge", true, false, false},
        {"SRC/KLD.lge.bak", false, false, false},
        {"SRC/mine.lge", false, false, false},
        {"settings.conf", true, false, false},
        {".kld-course", true, false, false},
        {"Problem No 12.txt", true, false, false},
        {"SRC/Problem No 1.txt", false, false, false},
        {"SRC", false, true, false},
        {"SRC/tmp", true, true, true},
        {"SRC/tmp/any/thing", true, true, true},
        {".captions/1.a.lock", true, true, true},
        {"share/icons/hicolor", false, true, false},
        {"share/notes", false, false, false},
        {"bin/kld-makedata", true, false, false},
        {"bin/mytool", false, false, false},
        {"extra/x", true, true, true},
        {"reports", false, true, false},
        {"reports/Report 1.txt", true, false, false},
        {"reports/Report 1.txt/x", false, false, false},
        {"etc/passwd", false, false, false},
        {"up/x", false, false, false},
        {"b", false, false, false},
        {"outside.txt", false, false, false},
        {"settings2.conf", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(contents.ownsFile(c.path), c.file);
        EXPECT_EQ(contents.ownsFolder(c.path), c.folder);
        EXPECT_EQ(contents.ownsTree(c.path), c.tree);
    }
}

namespace {

// This test process in a mount namespace of its own, whose mounts change nothing outside it; empty
// when it is, else why it cannot be.
QString privateMountNamespace()
{
    // Needs privileges an ordinary user does not have, so the failure is returned as text for the
    // test to skip with. Once it succeeds, the process stays in the new namespace.
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The new namespace starts with copies of the mounts, and where / is shared, new mounts would
    // still spread to the namespace it came from. MS_REC applies the change to the mounts below /
    // too.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("the mounts cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// On failure errno is left as mount() set it, and the caller puts it in its message. A bind mount
// shows an existing folder at a second place, with no new file system.
bool bindMount(const QString &from, const QString &to)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr) == 0;
}

// Chooses the ways of finding mounts for one scope. The destructor puts the earlier choice back,
// also when a failed ASSERT leaves the test early, so nothing carries over to later tests.
class MountSourcesChoice {
public:
    // Relies on setMountSources() returning the choice that was in force before the call.
    explicit MountSourcesChoice(MountSources sources) : m_previous(setMountSources(sources)) {}
    ~MountSourcesChoice() { setMountSources(m_previous); }

private:
    MountSources m_previous;
};

} // namespace

// A bind mount of the same file system inside the course folder is never entered, by whichever of
// the kernel's ways it is found; none of them is the mount-root attribute alone.
TEST(Mounts, ABindMountInsideIsLeftInPlaceAndNeverEntered)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = canonical(root.path());
    const QString course = base + QStringLiteral("/course");
    const QString elsewhere = base + QStringLiteral("/elsewhere");
    writeFile(elsewhere + QStringLiteral("/keep.txt"), "elsewhere");
    writeFile(course + QStringLiteral("/SRC/KLD.lge"), "program");
    // Lies under SRC/tmp, where everything counts as the course's. The rules would therefore let
    // its content go, and only finding the mount can keep it.
    const QString mounted = course + QStringLiteral("/SRC/tmp/mounted");
    ASSERT_TRUE(QDir().mkpath(mounted));
    writeMarker(course);
    // A second course folder, bound onto itself below. That makes it a mount point while its
    // content and marker stay the same.
    const QString own = base + QStringLiteral("/own");
    writeFile(own + QStringLiteral("/SRC/KLD.lge"), "program");
    writeMarker(own);

    // Runs after all the files are written and before the first mount, so the mounts are made only
    // once they can no longer show outside this process.
    if (const QString why = privateMountNamespace(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (!bindMount(elsewhere, mounted) || !bindMount(own, own))
        GTEST_SKIP() << "cannot bind mount: " << std::strerror(errno);
    struct stat a {}, b {};
    ASSERT_EQ(::stat(QFile::encodeName(mounted).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(course).constData(), &b), 0);
    // Equal device numbers mean that comparing st_dev, the usual test for a file system boundary,
    // cannot find this mount.
    ASSERT_EQ(a.st_dev, b.st_dev) << "a bind mount of the same file system";

    {
        // Without any of the kernel's ways the walk would enter it: the fixture is what it claims.
        const MountSourcesChoice none({false, false, false});
        // This plan is only looked at and not handed to the removal, which could reach the files
        // of `elsewhere` through the mount. The block ends the choice before the real ways are
        // tried.
        const RemovalPlan blind = planRemoval(course);
        EXPECT_TRUE(plannedPaths(blind).contains(QStringLiteral("SRC/tmp/mounted/keep.txt")));
        EXPECT_TRUE(planRemoval(own).removable());
    }
    const struct {
        const char *name;
        MountSources sources;
    } ways[] = {
        {"the mount table", {true, false, false}},
        {"mount ids", {false, true, false}},
        {"every way", {true, true, true}},
    };
    // Every way has to give the same result for the same two mounts. The third source is tried
    // only together with the others.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const MountSourcesChoice choice(way.sources);
        const RemovalPlan plan = planRemoval(course);
        ASSERT_TRUE(plan.removable());
        EXPECT_FALSE(plannedPaths(plan).contains(QStringLiteral("SRC/tmp/mounted/keep.txt")));
        ASSERT_EQ(plan.kept.size(), 1u);
        EXPECT_EQ(plan.kept[0].path, QByteArray("SRC/tmp/mounted"));
        // The reason is given for any mount found inside, even this one, whose device number is
        // that of the course folder.
        EXPECT_EQ(plan.kept[0].reason, KeptReason::OtherFileSystem);
        // The course folder itself a mount point.
        EXPECT_TRUE(planRemoval(own).check.refusals.contains(Refusal::MountPoint));
    }

    // Holds to the end of the test, so the plan and the removal that follows both find the mount
    // by the table alone.
    const MountSourcesChoice tableOnly({true, false, false});
    const RemovalResult result = removeCourseFolder(planRemoval(course));
    // Incomplete and not OthersKept: a mount inside the course's own folders is reported in
    // result.left, unlike a user's file, which goes to result.kept.
    EXPECT_EQ(result.outcome, RemovalResult::Outcome::Incomplete);
    EXPECT_EQ(result.left, QStringList{mounted});
    EXPECT_EQ(contentOf(elsewhere + QStringLiteral("/keep.txt")), "elsewhere");
    // Read through the mount as well, which shows that the removal neither emptied it nor took it
    // off.
    EXPECT_EQ(contentOf(mounted + QStringLiteral("/keep.txt")), "elsewhere");
    ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    ::umount2(QFile::encodeName(own).constData(), MNT_DETACH);
}
