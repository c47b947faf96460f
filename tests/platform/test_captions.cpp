/*
 * Checks that a caption held by a window or a bare object can be found by text from the same or
 * another process, and that only one copy of a program can claim a name. Captions travel as files
 * named after the owner's process id in one folder, so the tests start real child programs, kill
 * them, and inspect or damage that folder. The folder comes from environment variables and the
 * registry is a single instance; both are state of the whole process, which is why the fixtures
 * set the folder up before each test. Searches are also relied on to tidy up and publish again, so
 * the order of search and file count matters.
 */
#include "child_client.h"

#include "platform/captions.h"
#include "platform/widgets/published_caption.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kld::platform;
using kld::test::CaptionChild;

namespace {

class Captions : public ::testing::Test {
protected:
    void SetUp() override { kld::test::isolateCaptions(); }
};

// --- across processes, with a widget form and with a bare caption (a player has no widgets) ---

class CaptionsOfAnotherProcess : public Captions, public ::testing::WithParamInterface<const char *> {};

// Runs once with "form" and once with "core" as the child's first argument; the expectations are
// the same for both.
TEST_P(CaptionsOfAnotherProcess, HiddenCaptionFoundIgnoringCaseUntilKilled)
{
    CaptionChild child({QString::fromLatin1(GetParam()), QStringLiteral("KLDSpeaker")});
    ASSERT_TRUE(child.isReady());
    EXPECT_TRUE(captionExists(QStringLiteral("kldspeaker")));
    // The owner is the child, so leaving out this process's own captions must not hide it.
    EXPECT_TRUE(captionExists(QStringLiteral("KLDSPEAKER"), CaptionScope::OtherProcesses));
    // The whole text has to match: "KLDSpeak" is only the beginning of the published "KLDSpeaker".
    EXPECT_FALSE(captionExists(QStringLiteral("KLDSpeak")));

    // The trailing dot belongs to the prefix: without it, process 123 would also match the files
    // of process 1234.
    const QString childFiles = QString::number(child.pid()) + QLatin1Char('.');
    child.killHard();
    EXPECT_FALSE(captionExists(QStringLiteral("KLDSpeaker")));
    // The look that found the owner dead also cleared its files away.
    const QStringList left = QDir(captionFolder()).entryList(QDir::Files | QDir::Hidden);
    // An empty listing passes too; files of other owners may stay, only the dead child's may not.
    for (const QString &name : left)
        EXPECT_FALSE(name.startsWith(childFiles)) << qPrintable(name);
}

TEST_P(CaptionsOfAnotherProcess, RenamedCaptionFoundUnderItsNewNameOnly)
{
    CaptionChild child({QString::fromLatin1(GetParam()), QStringLiteral("KLD")});
    ASSERT_TRUE(child.isReady());
    // Proves the old name was there first, so that its absence after the rename means something.
    ASSERT_TRUE(captionExists(QStringLiteral("KLD")));
    ASSERT_TRUE(child.rename(QStringLiteral("Finished")));
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));
    EXPECT_TRUE(captionExists(QStringLiteral("FINISHED")));
}

// Case is ignored beyond ASCII, so Á equals á, but the accent is part of the letter and a plain a
// does not match.
TEST_P(CaptionsOfAnotherProcess, AccentedCaptionFoundInOtherCase)
{
    CaptionChild child({QString::fromLatin1(GetParam()), QStringLiteral("ÁRBOL")});
    ASSERT_TRUE(child.isReady());
    EXPECT_TRUE(captionExists(QStringLiteral("árbol")));
    EXPECT_FALSE(captionExists(QStringLiteral("arbol")));
}

INSTANTIATE_TEST_SUITE_P(FormAndBareCaption, CaptionsOfAnotherProcess, ::testing::Values("form", "core"));

// --- comparison ---

struct CaptionPair {
    const char *name;
    const char *a;
    const char *b;
    // The result expected of sameCaption() for a and b.
    bool same;
};

// CTest names each case by what PrintTo prints.
void PrintTo(const CaptionPair &pair, std::ostream *out)
{
    *out << pair.name;
}

class CaptionComparison : public ::testing::TestWithParam<CaptionPair> {};

// The texts are UTF-8 literals, hence fromUtf8(); fromLatin1() would turn each accented letter
// into two characters.
TEST_P(CaptionComparison, IgnoresCaseOnlyUnicodeIncluded)
{
    const CaptionPair &pair = GetParam();
    EXPECT_EQ(sameCaption(QString::fromUtf8(pair.a), QString::fromUtf8(pair.b)), pair.same)
        << pair.a << " / " << pair.b;
}

// FinalSigma is the subtle pair: lowering Σ by itself gives σ, while the other text ends in ς, so
// comparing lowered texts would tell them apart. Case folding takes all three forms to σ.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CaptionComparison,
    ::testing::Values(CaptionPair{"Ascii", "KLDSpeaker", "kldspeaker", true},
                      CaptionPair{"Accented", "ÁRBOL", "árbol", true},
                      CaptionPair{"Enye", "NIÑO", "niño", true},
                      CaptionPair{"FinalSigma", "ΟΔΟΣ", "οδος", true},
                      CaptionPair{"AccentCounts", "árbol", "arbol", false},
                      CaptionPair{"BlankCounts", "KLD", "KLD ", false},
                      CaptionPair{"PrefixIsNotEnough", "KLD_Logon", "KLD", false},
                      CaptionPair{"EmptyIsNotAnyCaption", "", "KLD", false}));

// --- this process's own captions ---

TEST_F(Captions, OwnCaptionFoundUnlessOwnWindowsAreIgnored)
{
    {
        // Lives only to the end of the inner block; the search after the block checks that its end
        // withdrew the caption.
        const ScopedCaption own(QStringLiteral("KLD"));
        EXPECT_TRUE(captionExists(QStringLiteral("kld")));
        EXPECT_FALSE(captionExists(QStringLiteral("KLD"), CaptionScope::OtherProcesses));
    }
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));
}

// Two entries with equal text must be told apart by handle alone. Withdrawing the first leaves
// "KLD" findable through the second, and only renaming the second makes it vanish.
TEST_F(Captions, HandlesStayApartWhenTwoFormsShareACaption)
{
    CaptionRegistry &registry = CaptionRegistry::instance();
    const auto first = registry.publish(QStringLiteral("KLD"));
    const auto second = registry.publish(QStringLiteral("KLD"));
    // A handle of 0 must not be given out for a published caption.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    registry.withdraw(first);
    EXPECT_TRUE(captionExists(QStringLiteral("KLD")));
    registry.rename(second, QStringLiteral("Finished"));
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));
    registry.withdraw(second);
    EXPECT_FALSE(captionExists(QStringLiteral("Finished")));
}

TEST_F(Captions, FifosInTheFolderAreSkippedNotWaitedOn)
{
    // Files of an owner that never ran: a FIFO opened for reading would wait for a writer forever.
    const QDir folder(captionFolder());
    QStringList fifos;
    // The first owner has both a lock and a captions file, the second only a captions file, so a
    // search meets a FIFO in either role.
    for (const char *name : {"99999.00000000deadbeef.lock", "99999.00000000deadbeef.captions",
                             "99998.00000000feedbeef.captions"}) {
        fifos << folder.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifos.last()).constData(), 0600), 0);
    }
    // Shared with the thread by value, so the promise lives until both sides have let go of it.
    auto answered = std::make_shared<std::promise<bool>>();
    // The search runs in its own thread so that one that hangs can be timed and reported instead
    // of stopping the whole test run.
    std::thread look([answered] { answered->set_value(captionExists(QStringLiteral("KLD"))); });
    auto answer = answered->get_future();
    const bool inTime = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(inTime) << "the look for a caption waited on a FIFO";
    // Not entered when the answer is already there. Otherwise it keeps freeing the reader, which
    // may get past one FIFO only to stop at the next.
    while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const QString &fifo : fifos) {   // release a reader that waits, so the test can end
            // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it, so
            // this loop cannot hang itself. When a reader is waiting, the open lets it go on and
            // the close gives it end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    // A std::thread destroyed while still joinable ends the program, so the join must come before
    // the function returns.
    look.join();
    EXPECT_FALSE(answer.get());
    for (const QString &fifo : fifos)
        QFile::remove(fifo);
}

// Another program's caption file may go (its program ends) while a search reads the folder: the
// search tells what it found, never that it could not look.
TEST_F(Captions, ACaptionFileThatGoesDuringASearchLeavesTheSearchWhole)
{
    // Taken once before the thread starts, so the thread only builds names from it and does not
    // ask for the folder itself.
    const QByteArray folder = QFile::encodeName(captionFolder());
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        // Eight names, ending in 0 to 7, are created and unlinked in turn, so a search may list a
        // file that is gone by the time it opens it.
        for (int i = 0; !stop; ++i) {
            const QByteArray name = folder + "/999999." + QByteArray::number(i % 8) + ".captions";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::write(fd, "[\"Other\"]", 9);
                ::close(fd);
            }
            ::unlink(name.constData());
        }
    });
    int failed = 0;
    // The comparison adds 1 for each search that failed and 0 otherwise; many rounds are needed
    // because the race is a matter of timing.
    for (int i = 0; i < 3000; ++i)
        failed += searchCaption(QStringLiteral("Nothing")) == CaptionSearch::Failed;
    // Must be set before the join, or the thread would loop on and the join would never return.
    stop = true;
    churn.join();
    EXPECT_EQ(failed, 0);
}

TEST_F(Captions, FolderIsSharedAndPrivate)
{
    EXPECT_TRUE(CaptionRegistry::instance().isShared());
    const QFileInfo folder(captionFolder());
    EXPECT_TRUE(folder.isDir());
    // The mask keeps only the bits of group and others, so an empty result means that neither has
    // any access; the owner's bits are not looked at.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// --- the folder: only a real, private folder of this user is used ---

struct FolderCase {
    const char *name;
    const char *path; // inside the test's folder unless it starts with '.'
};

void PrintTo(const FolderCase &folder, std::ostream *out)
{
    *out << folder.name;
}

// Prepares one entry of each refused kind beside a good private folder. TEST_F cases share the
// fixture but have no parameter, so they must not call GetParam().
class CaptionFolderChoice : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Kept because the tests overwrite the variable for the whole process.
        m_old = qgetenv(kCaptionDirVariable);
        QDir(m_dir.path()).mkdir(QStringLiteral("private"));
        QDir(m_dir.path()).mkdir(QStringLiteral("open"));
        // The mode that mkdir() gives depends on the umask, so it is set outright to owner only.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("private")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Others may read and enter but not write, which is already too open for a caption folder.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("open")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther);
        // The target is the good private folder, so a refusal can only be due to the link itself.
        QFile::link(m_dir.filePath(QStringLiteral("private")), m_dir.filePath(QStringLiteral("link")));
        QFile file(m_dir.filePath(QStringLiteral("file")));
        // Opening for writing is what creates the file; it stays empty.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv(kCaptionDirVariable, m_old); }

    // A text that starts with '.' is passed on unchanged, so "./relative" reaches captionFolder()
    // as a relative path instead of being joined to the test's folder.
    QString pathOf(const char *name) const
    {
        const QString text = QString::fromUtf8(name);
        return text.startsWith(u'.') ? text : m_dir.filePath(text);
    }

    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST_P(CaptionFolderChoice, RefusesWhatIsNotARealPrivateFolder)
{
    qputenv(kCaptionDirVariable, QFile::encodeName(pathOf(GetParam().path)));
    QString error;
    // A refusal has two signs that must come together: an empty path and a filled error text.
    EXPECT_TRUE(captionFolder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BadFolders, CaptionFolderChoice,
                         ::testing::Values(FolderCase{"Link", "link"}, FolderCase{"OpenToOthers", "open"},
                                           FolderCase{"File", "file"}, FolderCase{"Relative", "./relative"},
                                           FolderCase{"MissingParent", "missing/below"}));

// Only the last part of the path may be missing: "new" has an existing parent and is made, while
// "missing/below" is among the refused cases.
TEST_F(CaptionFolderChoice, MakesAMissingFolderPrivate)
{
    const QString wanted = m_dir.filePath(QStringLiteral("new"));
    qputenv(kCaptionDirVariable, QFile::encodeName(wanted));
    EXPECT_EQ(captionFolder(), wanted);
    EXPECT_EQ(QFileInfo(wanted).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // A folder that already exists and is private is accepted as well, not only one made by the
    // call.
    qputenv(kCaptionDirVariable, QFile::encodeName(m_dir.filePath(QStringLiteral("private"))));
    EXPECT_FALSE(captionFolder().isEmpty());
}

// Sets an environment variable for the life of the object, then puts the old value back.
class EnvironmentValue {
public:
    // A null value unsets the variable, while an empty but non-null one sets it to empty. The name
    // is kept as a pointer, so it must outlive the object, as the string literals used here do.
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        // m_had tells a variable that was unset from one that was empty, since qgetenv() alone
        // does not show the difference clearly.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Follows the order of choice: with the override unset, a private XDG_RUNTIME_DIR wins, and the
// course folder serves when that is unset or open to others. The subfolder is "kld-captions" in
// the first and ".captions" in the second.
TEST_F(CaptionFolderChoice, WithoutAPrivateRuntimeFolderTheCourseFolderHoldsIt)
{
    const EnvironmentValue noOverride(kCaptionDirVariable, QByteArray());
    const QString course = m_dir.filePath(QStringLiteral("private"));
    const EnvironmentValue courseFolder("KLD_COURSE_DIR", QFile::encodeName(course));
    {
        // The inner blocks end each setting before the next begins, so the cases do not mix.
        const EnvironmentValue noRuntime("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(captionFolder(), course + QStringLiteral("/.captions"));
    }
    {
        // This folder exists but others may read it, so it is passed over without an error and the
        // next choice is taken.
        const EnvironmentValue openRuntime("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("open")));
        EXPECT_EQ(captionFolder(), course + QStringLiteral("/.captions"));
    }
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    // The mode is given at creation; the folder must be private to be chosen over the course
    // folder.
    ASSERT_TRUE(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const EnvironmentValue privateRuntime("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(captionFolder(), runtime + QStringLiteral("/kld-captions"));
}

TEST_F(CaptionFolderChoice, ACourseFolderOthersMayWriteInIsRefused)
{
    const EnvironmentValue noOverride(kCaptionDirVariable, QByteArray());
    const EnvironmentValue noRuntime("XDG_RUNTIME_DIR", QByteArray());
    const QString course = m_dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(course));
    ASSERT_TRUE(QFile::setPermissions(course, QFile::Permissions(0x7777)));   // rwx for everyone
    const EnvironmentValue courseFolder("KLD_COURSE_DIR", QFile::encodeName(course));
    QString error;
    EXPECT_TRUE(captionFolder(&error).isEmpty());
    // The error must name the refused folder, so that the user can tell which one to mend.
    EXPECT_TRUE(error.contains(course)) << qPrintable(error);
    // The refusal comes before anything is created inside the folder.
    EXPECT_FALSE(QFileInfo::exists(course + QStringLiteral("/.captions")));
}

// --- a folder that cannot be used: searches fail, nothing is published until it is mended ---

enum class Spoil { ReplacedByAFile, OpenToTheGroup, ReplacedByALink };

void PrintTo(Spoil spoil, std::ostream *out)
{
    *out << (spoil == Spoil::ReplacedByAFile ? "ReplacedByAFile"
             : spoil == Spoil::OpenToTheGroup ? "OpenToTheGroup"
                                              : "ReplacedByALink");
}

// Damages a folder that is already in use and then repairs it. m_folder is the path the variable
// names throughout; m_moved is where the real folder stands while a file or a link has its place.
class UnusableCaptionFolder : public ::testing::TestWithParam<Spoil> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("captions"));
        m_moved = m_dir.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().mkdir(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv(kCaptionDirVariable, QFile::encodeName(m_folder));
    }
    void TearDown() override { kld::test::isolateCaptions(); }

    void spoil()
    {
        switch (GetParam()) {
        case Spoil::ReplacedByAFile: {
            // The real folder moves away with its files in it, so ownFiles() can still count them
            // there.
            ASSERT_TRUE(QDir().rename(m_folder, m_moved));
            QFile file(m_folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case Spoil::OpenToTheGroup:
            // One hexadecimal digit each for owner, user, group and others: 0x7770 gives the group
            // full access and others none, and mend() takes that back with 0x7700.
            ASSERT_TRUE(QFile::setPermissions(m_folder, QFile::Permissions(0x7770)));
            break;
        case Spoil::ReplacedByALink:
            ASSERT_TRUE(QDir().rename(m_folder, m_moved));
            // The link leads to the very same folder, so every file is still reachable through the
            // path; being a link is the only fault.
            ASSERT_TRUE(QFile::link(m_moved, m_folder));
            break;
        }
    }
    void mend()
    {
        if (GetParam() == Spoil::OpenToTheGroup) {
            ASSERT_TRUE(QFile::setPermissions(m_folder, QFile::Permissions(0x7700)));
            return;
        }
        ASSERT_TRUE(QFile::remove(m_folder));
        ASSERT_TRUE(QDir().rename(m_moved, m_folder));
    }
    // This process's files in the real folder, wherever it stands now.
    int ownFiles() const
    {
        // m_moved is a folder only between spoil() and mend() and only for the two replacing
        // cases; otherwise the files are in m_folder.
        const QString real = QFileInfo(m_moved).isDir() ? m_moved : m_folder;
        const QString mine = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.');
        return int(QDir(real).entryList({mine + QLatin1Char('*')}, QDir::Files).size());
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_moved;
};

TEST_P(UnusableCaptionFolder, SearchesFailAndNothingIsPublishedUntilItIsMended)
{
    // Published while the folder is still good, so there are files to lose and to bring back.
    const ScopedCaption own(QStringLiteral("KLD"));
    ASSERT_EQ(searchCaption(QStringLiteral("KLDAPP")), CaptionSearch::Absent);
    ASSERT_EQ(ownFiles(), 2);   // the lock and the captions

    spoil();
    QString error;
    // Failed is kept apart from Absent: a search that could not look must not claim that nobody
    // has the caption.
    EXPECT_EQ(searchCaption(QStringLiteral("KLDAPP"), CaptionScope::AnyProcess, &error), CaptionSearch::Failed);
    EXPECT_TRUE(error.contains(m_folder)) << qPrintable(error);
    // The yes-or-no form answers false for Failed as well as for Absent, so code that must know
    // the difference needs searchCaption().
    EXPECT_FALSE(captionExists(QStringLiteral("KLDAPP")));
    EXPECT_EQ(searchCaption(QStringLiteral("kld")), CaptionSearch::Present);   // its own windows it knows
    // The same caption that was Present a moment ago now gives Failed, because this scope leaves
    // out the one place that could still be consulted.
    EXPECT_EQ(searchCaption(QStringLiteral("KLD"), CaptionScope::OtherProcesses), CaptionSearch::Failed);
    // A claim does not go ahead on a failed search, since another copy might be running unseen.
    EXPECT_EQ(InstanceClaim({QStringLiteral("KLDAPP")}, QStringLiteral("KLDAPP")).outcome(),
              InstanceClaim::Outcome::SearchFailed);
    // The files are gone from the real folder, even where it was moved aside, so no stale caption
    // returns with it.
    EXPECT_EQ(ownFiles(), 0);
    EXPECT_FALSE(CaptionRegistry::instance().isShared());

    mend();
    // This search must come before the count: no other caption call stands between mending and
    // counting, and the files have to be back by then.
    EXPECT_EQ(searchCaption(QStringLiteral("KLDAPP")), CaptionSearch::Absent);
    EXPECT_EQ(ownFiles(), 2);   // published again
}

INSTANTIATE_TEST_SUITE_P(Spoils, UnusableCaptionFolder,
                         ::testing::Values(Spoil::ReplacedByAFile, Spoil::OpenToTheGroup, Spoil::ReplacedByALink));

// --- the single-instance step ---

QString readLine(QProcess &process)
{
    // The limit of 30 seconds applies to each wait, not to the whole line. A silent or dead
    // process gives a marker text, so the caller's comparison fails instead of hanging.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000))
            return QStringLiteral("<no answer>");
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

void startClaimingCopy(QProcess &copy)
{
    // Errors go to the test's own error output, which keeps them out of the answers read from
    // standard output.
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(kld::test::childProgramPath(),
               {QStringLiteral("claim"), QStringLiteral("KLD"), QStringLiteral("KLD"), QStringLiteral("KLD_Logon")});
}

void endCopy(QProcess &copy)
{
    copy.write("quit\n");
    // Lets the command be written out and then gives the copy end of input, so it has nothing more
    // to wait for.
    copy.closeWriteChannel();
    if (!copy.waitForFinished(30000))
        copy.kill();
}

TEST_F(Captions, ClaimIsRefusedWhileAnotherCopyRunsAndFoundByTheNextOnceMade)
{
    {
        // Holds only the second of the names asked for below, and in lower case, so the claim must
        // check its whole list and ignore case.
        const CaptionChild other({QStringLiteral("core"), QStringLiteral("kld_logon")});
        ASSERT_TRUE(other.isReady());
        const InstanceClaim refused({QStringLiteral("KLD"), QStringLiteral("KLD_Logon")}, QStringLiteral("KLD"));
        EXPECT_EQ(refused.outcome(), InstanceClaim::Outcome::AnotherRuns);
        EXPECT_FALSE(captionExists(QStringLiteral("KLD")));   // a refused claim publishes nothing
    }
    {
        // Possible only because the block above has ended and taken the other copy with it.
        const InstanceClaim mine({QStringLiteral("KLD"), QStringLiteral("KLD_Logon")}, QStringLiteral("KLD"));
        ASSERT_EQ(mine.outcome(), InstanceClaim::Outcome::Claimed);
        QProcess next;
        startClaimingCopy(next);
        // The next copy must be asked while mine is still in scope, as the claim ends with the
        // object.
        EXPECT_EQ(readLine(next), QStringLiteral("another"));
        endCopy(next);
    }
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));   // withdrawn with the claim
}

TEST_F(Captions, OfCopiesStartedTogetherOnOneBusyCpuExactlyOneGoesOn)
{
    const kld::test::OneBusyCpu cpu;
    for (int round = 0; round < 15; ++round) {
        std::array<QProcess, 3> copies;
        // All three are started before any answer is read, so that their claims really compete.
        for (QProcess &copy : copies) {
            cpu.pin(copy);
            startClaimingCopy(copy);
        }
        QStringList outcomes;
        // Reading in a fixed order is harmless because the copies are ended only after all have
        // answered. Ending the winner earlier would free the name and let a later copy claim it
        // too.
        for (QProcess &copy : copies)
            outcomes << readLine(copy);
        EXPECT_EQ(outcomes.count(QStringLiteral("claimed")), 1) << "round " << round << ": " << qPrintable(outcomes.join(u' '));
        // With three copies, one claims and the other two must each report the first; a failed
        // search counts as neither.
        EXPECT_EQ(outcomes.count(QStringLiteral("another")), int(copies.size()) - 1);
        for (QProcess &copy : copies)
            endCopy(copy);
    }
}

TEST_F(Captions, AClaimLockHeldTooLongFailsTheStartInsteadOfWaitingForEver)
{
    const QByteArray lockPath = QFile::encodeName(captionFolder() + QStringLiteral("/.claim.lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file, not to the process, so a lock taken through this
    // descriptor also blocks a claim in this same process that opens the file itself.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const InstanceClaim blocked({QStringLiteral("KLD")}, QStringLiteral("KLD"), 200);
    EXPECT_EQ(blocked.outcome(), InstanceClaim::Outcome::SearchFailed);
    EXPECT_FALSE(blocked.error().isEmpty());
    ::close(fd);
    // Closing the only descriptor released the lock, so the same claim now succeeds, which shows
    // that the lock alone was in the way.
    EXPECT_EQ(InstanceClaim({QStringLiteral("KLD")}, QStringLiteral("KLD"), 200).outcome(),
              InstanceClaim::Outcome::Claimed);
}

// --- forms ---

TEST_F(Captions, HiddenFormFoundFromConstructionUntilDestroyed)
{
    auto form = std::make_unique<QWidget>();
    setFormCaption(form.get(), QStringLiteral("Certificate"));
    publishCaption(form.get());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(captionExists(QStringLiteral("certificate")));

    // The form is already published, so the new caption has to replace the old one without another
    // publishCaption() call.
    setFormCaption(form.get(), QStringLiteral("KLD_Logon"));
    EXPECT_FALSE(captionExists(QStringLiteral("Certificate")));
    EXPECT_TRUE(captionExists(QStringLiteral("kld_logon")));

    // Publishing a form again returns what it already has, so repeated calls do not leave a second
    // caption behind.
    EXPECT_EQ(publishCaption(form.get()), publishCaption(form.get()));
    // Destroying the form is enough to withdraw its caption; nothing else is called for it.
    form.reset();
    EXPECT_FALSE(captionExists(QStringLiteral("KLD_Logon")));
}

TEST_F(Captions, WindowTitleIsTheCourseNameInTheLearnersLanguage)
{
    QWidget form;
    // No publishCaption() follows, yet the caption is found below, so setting it is enough to make
    // it known.
    setFormCaption(&form, QStringLiteral("KLD_Logon"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("The Quorvin Method"));
    // Changes the title of a form that already exists, while its caption stays the same.
    setCourseTitleSpanish(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("El Método Quorvin"));
    EXPECT_EQ(formCaption(&form), QStringLiteral("KLD_Logon"));
    EXPECT_TRUE(captionExists(QStringLiteral("KLD_Logon")));
    // Searches go by caption, not by the title the learner sees.
    EXPECT_FALSE(captionExists(QStringLiteral("El Método Quorvin")));
    // The language outlives the form, so it is set back for the tests that follow.
    setCourseTitleSpanish(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("The Quorvin Method"));
}

TEST_F(Captions, FormPlacedInsideAnotherIsNoLongerTopLevel)
{
    QWidget outer;
    auto *inner = new QWidget;
    setFormCaption(inner, QStringLiteral("KLDAPP"));
    publishCaption(inner);
    ASSERT_TRUE(captionExists(QStringLiteral("KLDAPP")));
    // The outer form owns the inner one from here on, and as a mere part of it the inner form
    // loses its caption.
    inner->setParent(&outer);
    EXPECT_FALSE(captionExists(QStringLiteral("KLDAPP")));
    // Top-level again, it is found without being published anew. It also has no owner now, hence
    // the explicit delete.
    inner->setParent(nullptr);
    EXPECT_TRUE(captionExists(QStringLiteral("KLDAPP")));
    delete inner;
}

} // namespace
