// Screen test, pointer targets and the start of the certificate program.
#include "child_client.h"
#include "kld_fixture.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/system_message.h"
#include "program_messages.h"
#include "shared_state.h"
#include "system_services.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kld;

// Neither width nor height alone decides the answer: 1024x768 needs the resize while 1366x768,
// with the same height, does not, and 1280 wide needs it while 1366 wide does not. What separates
// the cases is the ratio, 1.33 and 1.25 against about 1.78, so the 5:4 screen counts with the 4:3
// one.
TEST(ScreenTest, OnlyTheOldFourByThreeScreensNeedAResize)
{
    const struct {
        QSize screen;
        bool resize;
    } cases[] = {
        {{1366, 768}, false}, {{1920, 1080}, false}, {{1024, 768}, true}, {{1280, 1024}, true}, {{1600, 900}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenNeedsResize(c.screen), c.resize) << c.screen.width() << "x" << c.screen.height();
}

class Services : public test::KldTest {
protected:
    // Installs the test child as the certificate program; it writes its arguments to the report.
    QString installFakeCertificate()
    {
        const QString program = platform::programPath(QStringLiteral("Plovik.lge"));
        // QFile::copy does not overwrite, so this expectation also fails if a program of that name
        // is already there.
        EXPECT_TRUE(QFile::copy(test::childProgramPath(), program));
        const QString report = course.path() + QStringLiteral("/certificate.json");
        // The variable belongs to the whole test process and is inherited by a child started
        // later, which is how the fake program learns where to write. It must therefore be set
        // before StartCertificate, and TearDown removes it again.
        qputenv("KLD_TEST_CHILD_REPORT", QFile::encodeName(report));
        return report;
    }
    void TearDown() override
    {
        qunsetenv("KLD_TEST_CHILD_REPORT");
        KldTest::TearDown();
    }
};

TEST_F(Services, CertificateProgramGetsExactlyItsOneArgument)
{
    const QString report = installFakeCertificate();
    StartCertificate();
    // The fake program writes its report and ends, so the wait ends without a window.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitForCertificateWindow(20000));
    // The limit lies below the 20000 ms given to the wait, so passing shows that the wait ended
    // because the program ended, not because the time ran out.
    EXPECT_LT(clock.elapsed(), 15000);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    // The whole array is compared, so an additional argument fails as surely as a missing one.
    EXPECT_EQ(json.value("arguments").toArray(), QJsonArray{QStringLiteral("KLDPlovik")});
    EXPECT_EQ(json.value("startupStyle").toString(), QStringLiteral("NormalFocus"));
}

TEST_F(Services, NoSecondCertificateWhileOneIsShown)
{
    // This child is up before the report variable is set, so it cannot write the report itself. A
    // report found at the end could come only from a second program.
    test::CaptionChild shown({QStringLiteral("form"), QStringLiteral("Certificate")});
    ASSERT_TRUE(shown.isReady());
    const QString report = installFakeCertificate();
    StartCertificate();
    EXPECT_TRUE(WaitForCertificateWindow(1000));
    // A second program would need a moment to start and write its report, so the check for a
    // missing file waits first.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(report));
}

TEST_F(Services, PointerStaysOnThePreviousTargetForUnknownCases)
{
    QWidget box;
    box.resize(400, 300);
    // The fixture starts with a pointer position of 0, 0, so an unknown case that moved the
    // pointer would show here.
    for (int pointerCase : {15, 30, -1})
        MovePointerTo(&box, pointerCase);
    EXPECT_EQ(state().PointerX, 0);
    EXPECT_EQ(state().PointerY, 0);

    MovePointerTo(&box, 12);
    const QPoint centre = box.mapToGlobal(box.rect().center());
    // QRect::center rounds down in whole pixels: for a width of 400 it gives 199, not 200. The
    // tolerance of 1 absorbs such rounding.
    EXPECT_NEAR(state().PointerX, centre.x(), 1);
    EXPECT_NEAR(state().PointerY, centre.y(), 1);
    MovePointerTo(&box, 17);
    EXPECT_NEAR(state().PointerX, centre.x(), 1);
}

TEST_F(Services, WrongTableNameChecksAndMendsThePreferencesName)
{
    System services;
    EXPECT_TRUE(services.WrongTableName(QStringLiteral("Check")));
    EXPECT_FALSE(services.WrongTableName(QStringLiteral("Set")));
    EXPECT_EQ(services.WindowsFolder(), QString());
}

// Without the program's recordings (no resource bundle) both players report it in a box through
// the program's seams, never in a box of their own that would block the program.
TEST_F(Services, WithoutTheRecordingsPlayWaveReportsAndPlayWaveLocalShowsTheMessageBox)
{
    QList<std::pair<QString, bool>> programBoxes;
    // The handler refers to the local list, so the previous one has to be put back before the test
    // returns.
    const auto previous = program_messages::setHandler(
        [&](const QString &text, bool wait) { programBoxes.append({text, wait}); });
    ASSERT_FALSE(platform::useResourceBundle(course.path() + QStringLiteral("/missing.rcc")));

    System services;
    services.PlayWave(QStringLiteral("$EnterPassword"), false, QStringLiteral("$10MS"));
    // One message is expected for each of the two sounds passed, in the order of the arguments, so
    // the first missing file does not keep the second from being tried.
    EXPECT_EQ(systemMessages,
              (QStringList{QStringLiteral("At PlayWave.  Can't continue because file was not found: \r\n\r\n$EnterPassword"),
                           QStringLiteral("At PlayWave.  Can't continue because file was not found: \r\n\r\n$10MS")}));
    EXPECT_EQ(systemMessageTitles, (QStringList{QStringLiteral("Dravel Services"), QStringLiteral("Dravel Services")}));
    EXPECT_EQ(systemMessageIcons, (QList{platform::SystemMessageIcon::Critical, platform::SystemMessageIcon::Critical}));

    state().MessageText = QStringLiteral("Set-up");
    services.PlayWaveLocal(QStringLiteral("$ToInstall"));
    // The text of this box is what state().MessageText held before the call, not the name of the
    // sound, and false means that the box is not waited for.
    EXPECT_EQ(programBoxes, (QList<std::pair<QString, bool>>{{QStringLiteral("Set-up"), false}}));
    EXPECT_TRUE(soundTrace().isEmpty());

    program_messages::setHandler(previous);
}
