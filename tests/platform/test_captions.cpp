#include "child_client.h"

#include "platform/captions.h"
#include "platform/widgets/published_caption.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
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

TEST_P(CaptionsOfAnotherProcess, HiddenCaptionFoundIgnoringCaseUntilKilled)
{
    CaptionChild child({QString::fromLatin1(GetParam()), QStringLiteral("KLDSpeaker")});
    ASSERT_TRUE(child.isReady());
    EXPECT_TRUE(captionExists(QStringLiteral("kldspeaker")));
    EXPECT_TRUE(captionExists(QStringLiteral("KLDSPEAKER"), CaptionScope::OtherProcesses));
    EXPECT_FALSE(captionExists(QStringLiteral("KLDSpeak")));

    const QString childFiles = QString::number(child.pid()) + QLatin1Char('.');
    child.killHard();
    EXPECT_FALSE(captionExists(QStringLiteral("KLDSpeaker")));
    // The look that found the owner dead also cleared its files away.
    const QStringList left = QDir(captionFolder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.startsWith(childFiles)) << qPrintable(name);
}

TEST_P(CaptionsOfAnotherProcess, RenamedCaptionFoundUnderItsNewNameOnly)
{
    CaptionChild child({QString::fromLatin1(GetParam()), QStringLiteral("KLD")});
    ASSERT_TRUE(child.isReady());
    ASSERT_TRUE(captionExists(QStringLiteral("KLD")));
    ASSERT_TRUE(child.rename(QStringLiteral("Finished")));
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));
    EXPECT_TRUE(captionExists(QStringLiteral("FINISHED")));
}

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
    bool same;
};

// CTest names each case by what PrintTo prints.
void PrintTo(const CaptionPair &pair, std::ostream *out)
{
    *out << pair.name;
}

class CaptionComparison : public ::testing::TestWithParam<CaptionPair> {};

TEST_P(CaptionComparison, IgnoresCaseOnlyUnicodeIncluded)
{
    const CaptionPair &pair = GetParam();
    EXPECT_EQ(sameCaption(QString::fromUtf8(pair.a), QString::fromUtf8(pair.b)), pair.same)
        << pair.a << " / " << pair.b;
}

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
        const ScopedCaption own(QStringLiteral("KLD"));
        EXPECT_TRUE(captionExists(QStringLiteral("kld")));
        EXPECT_FALSE(captionExists(QStringLiteral("KLD"), CaptionScope::OtherProcesses));
    }
    EXPECT_FALSE(captionExists(QStringLiteral("KLD")));
}

TEST_F(Captions, HandlesStayApartWhenTwoFormsShareACaption)
{
    CaptionRegistry &registry = CaptionRegistry::instance();
    const auto first = registry.publish(QStringLiteral("KLD"));
    const auto second = registry.publish(QStringLiteral("KLD"));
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
    for (const char *name : {"99999.00000000deadbeef.lock", "99999.00000000deadbeef.captions",
                             "99998.00000000feedbeef.captions"}) {
        fifos << folder.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifos.last()).constData(), 0600), 0);
    }
    auto answered = std::make_shared<std::promise<bool>>();
    std::thread look([answered] { answered->set_value(captionExists(QStringLiteral("KLD"))); });
    auto answer = answered->get_future();
    const bool inTime = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(inTime) << "the look for a caption waited on a FIFO";
    while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const QString &fifo : fifos) {   // release a reader that waits, so the test can end
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    look.join();
    EXPECT_FALSE(answer.get());
    for (const QString &fifo : fifos)
        QFile::remove(fifo);
}

TEST_F(Captions, FolderIsSharedAndPrivate)
{
    EXPECT_TRUE(CaptionRegistry::instance().isShared());
    const QFileInfo folder(captionFolder());
    EXPECT_TRUE(folder.isDir());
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

class CaptionFolderChoice : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_old = qgetenv(kCaptionDirVariable);
        QDir(m_dir.path()).mkdir(QStringLiteral("private"));
        QDir(m_dir.path()).mkdir(QStringLiteral("open"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("private")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(m_dir.filePath(QStringLiteral("open")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther);
        QFile::link(m_dir.filePath(QStringLiteral("private")), m_dir.filePath(QStringLiteral("link")));
        QFile file(m_dir.filePath(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv(kCaptionDirVariable, m_old); }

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
    EXPECT_TRUE(captionFolder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BadFolders, CaptionFolderChoice,
                         ::testing::Values(FolderCase{"Link", "link"}, FolderCase{"OpenToOthers", "open"},
                                           FolderCase{"File", "file"}, FolderCase{"Relative", "./relative"},
                                           FolderCase{"MissingParent", "missing/below"}));

TEST_F(CaptionFolderChoice, MakesAMissingFolderPrivate)
{
    const QString wanted = m_dir.filePath(QStringLiteral("new"));
    qputenv(kCaptionDirVariable, QFile::encodeName(wanted));
    EXPECT_EQ(captionFolder(), wanted);
    EXPECT_EQ(QFileInfo(wanted).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    qputenv(kCaptionDirVariable, QFile::encodeName(m_dir.filePath(QStringLiteral("private"))));
    EXPECT_FALSE(captionFolder().isEmpty());
}

// --- forms ---

TEST_F(Captions, HiddenFormFoundFromConstructionUntilDestroyed)
{
    auto form = std::make_unique<QWidget>();
    setFormCaption(form.get(), QStringLiteral("Certificate"));
    publishCaption(form.get());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(captionExists(QStringLiteral("certificate")));

    setFormCaption(form.get(), QStringLiteral("KLD_Logon"));
    EXPECT_FALSE(captionExists(QStringLiteral("Certificate")));
    EXPECT_TRUE(captionExists(QStringLiteral("kld_logon")));

    EXPECT_EQ(publishCaption(form.get()), publishCaption(form.get()));
    form.reset();
    EXPECT_FALSE(captionExists(QStringLiteral("KLD_Logon")));
}

TEST_F(Captions, WindowTitleIsTheCourseNameInTheLearnersLanguage)
{
    QWidget form;
    setFormCaption(&form, QStringLiteral("KLD_Logon"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("The Quorvin Method"));
    setCourseTitleSpanish(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("El Método Quorvin"));
    EXPECT_EQ(formCaption(&form), QStringLiteral("KLD_Logon"));
    EXPECT_TRUE(captionExists(QStringLiteral("KLD_Logon")));
    EXPECT_FALSE(captionExists(QStringLiteral("El Método Quorvin")));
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
    inner->setParent(&outer);
    EXPECT_FALSE(captionExists(QStringLiteral("KLDAPP")));
    inner->setParent(nullptr);
    EXPECT_TRUE(captionExists(QStringLiteral("KLDAPP")));
    delete inner;
}

} // namespace
