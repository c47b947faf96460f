// The uninstaller refuses while a program of the course runs, seen by the course folder's open lock
// whatever the program's environment: the conversation program on its test, and the main program
// started with a runtime folder (and so a caption folder) of its own. Installed programs, on an X
// server of the test's own.
#include "course_removal.h"
#include "platform/captions.h"
#include "platform/course_lock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "remover_fixture.h"
#include "remover_main.h"
#include "remover_texts.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "support/session_fixture.h"
#include "uninstall.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::remover;
using test::waitFor;

namespace {

class OpenCourse : public test::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        forms::resetProgramEnded();
        state() = RemoverState{};
        folder = test::canonical(course.path());
        const struct {
            const char *program;
            const char *bundle;
            const char *name;
        } programs[] = {{KLD_MAIN_PROGRAM, KLD_MAIN_BUNDLE, "KLD"},   {KLDC_PROGRAM, KLDC_BUNDLE, "KLDC"},
                        {KLDRES_PROGRAM, KLDRES_BUNDLE, "KLDRES"},   {KLDE_PROGRAM, KLDE_BUNDLE, "KLDE"},
                        {KLDNBRE_PROGRAM, KLDNBRE_BUNDLE, "KLDNBRE"}};
        for (const auto &p : programs)
            ASSERT_TRUE(test::installProgram(p.program, p.bundle, QString::fromLatin1(p.name))) << p.name;
        test::writeMarker(folder);
        addUser(100, QStringLiteral("Admin Uno"), 1, true);
        addUser(7, QStringLiteral("Owen Price"), 1, false);
        setLastUser(QStringLiteral("Owen Price"), 7);
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            for (const char *program : {"KLD.lge", "KLDC.lge", "KLDRES.lge", "KLDE.lge", "KLDNBRE.lge"})
                test::endAll(QString::fromLatin1(program));
            for (QWidget *form : forms::loadedForms())
                forms::unloadForm(form);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            forms::resetProgramEnded();
            state() = RemoverState{};
        }
        SessionTest::TearDown();
    }

    // The uninstaller's form, Uninstall, and OK to its question: the texts of the boxes shown, each
    // answered with OK.
    QStringList uninstallWithOk()
    {
        QStringList texts;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&texts] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<forms::MessageBox *>(widget);
                if (box && box->isVisible() && box->property("answered").isNull()) {
                    box->setProperty("answered", true);
                    texts << box->Msg->text();
                    QTest::keyClick(box, Qt::Key_Return);
                }
            }
        });
        answer.start();
        Uninstall *form = Main();
        EXPECT_NE(form, nullptr);
        if (form)
            form->cmd_Click(1);
        return texts;
    }

    bool courseIntact() const
    {
        return QFileInfo::exists(folder + QStringLiteral("/SRC/KLD.lge")) && QFileInfo::exists(platform::dataFilePath());
    }

    QString folder;
};

} // namespace

TEST_F(OpenCourse, TheConversationProgramOnItsTest)
{
    const test::LearnerScreen x;
    ASSERT_FALSE(x.display().isEmpty());
    const test::SessionEnvironment environment(x, tracePath);
    const platform::StartedProgram kldc = platform::startProgram(platform::programPath(QStringLiteral("KLDC.lge")), {});
    ASSERT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("Test")); })) << "the test form shows";
    ASSERT_FALSE(x.windowOf(kldc.pid()).isEmpty());
    x.screenshot(QStringLiteral("uninstall_while_test"));

    const QStringList shown = uninstallWithOk();
    EXPECT_EQ(shown, QStringList{texts::courseOpenMessage(false)});
    EXPECT_TRUE(courseIntact());
    EXPECT_FALSE(forms::programEnded()) << "the form stays, to be tried again";
}

TEST_F(OpenCourse, TheMainProgramWithARuntimeFolderOfItsOwn)
{
    const test::LearnerScreen x;
    ASSERT_FALSE(x.display().isEmpty());
    const test::SessionEnvironment environment(x, tracePath);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Its captions go to its runtime folder, where the uninstaller (with its own) never looks.
    QProcess kld;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(platform::kCaptionDirVariable));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    kld.setProcessEnvironment(env);
    kld.start(platform::programPath(QStringLiteral("KLD.lge")), {});
    ASSERT_TRUE(kld.waitForStarted());
    ASSERT_FALSE(x.windowOf(kld.processId()).isEmpty()) << "the logon shows";
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(runtime.path() + QStringLiteral("/kld-captions")); }));
    EXPECT_FALSE(platform::captionExists(QStringLiteral("KLD_Logon"))) << "not among the uninstaller's captions";

    const QStringList shown = uninstallWithOk();
    EXPECT_EQ(shown, QStringList{texts::courseOpenMessage(false)});
    EXPECT_TRUE(courseIntact());

    kld.terminate();
    ASSERT_TRUE(kld.waitForFinished());
    EXPECT_EQ(platform::courseOpenState(folder), platform::CourseOpenState::Closed);
}
