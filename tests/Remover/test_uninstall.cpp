// The uninstaller as a user meets it: the form and its list, the question, the removal and the
// report, in the administrator's language, and every way of leaving that removes nothing.
#include "child_client.h"
#include "course_removal.h"
#include "platform/captions.h"
#include "platform/course_lock.h"
#include "platform/paths.h"
#include "platform/widgets/published_caption.h"
#include "remover_fixture.h"
#include "remover_main.h"
#include "remover_texts.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "support/data_fixture.h"
#include "support/scoped_env.h"
#include "uninstall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

using namespace kld;
using namespace kld::remover;
using kld::test::canonical;
using kld::test::contentOf;
using kld::test::writeFile;
using kld::test::treeOf;
using kld::test::writeManifest;
using kld::test::writeMarker;

namespace {

using BoxAction = std::function<void(forms::MessageBox *)>;

const BoxAction kOk = [](forms::MessageBox *box) { QTest::keyClick(box, Qt::Key_Return); };
const BoxAction kCancel = [](forms::MessageBox *box) { box->Lab_Click(1); };
const BoxAction kEscape = [](forms::MessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); };

// A message box as it was shown.
struct ShownBox {
    QString text;
    QString caption;
    bool question;
    QStringList words;   // the button words shown
};

// An installed course: marked, with a data file whose first administrator has the learner code
// (none for code 0), and the files a user's course holds.
class Uninstaller : public test::DataFileTest {
protected:
    void SetUp() override
    {
        test::DataFileTest::SetUp();
        forms::resetProgramEnded();
        state() = RemoverState{};
        folder = canonical(course.path());
        writeFile(folder + QStringLiteral("/SRC/KLD.lge"), "program");
        writeFile(folder + QStringLiteral("/SRC/tmp/mytmp"), "picture");
        writeFile(folder + QStringLiteral("/settings.conf"), "settings", QFile::ReadOwner);
        writeMarker(folder);
        // A sibling of the course folder, which must stay, though the course links to a file and a
        // folder in it.
        ASSERT_TRUE(sibling.isValid());
        writeFile(sibling.path() + QStringLiteral("/mine.txt"), "mine");
        writeFile(sibling.path() + QStringLiteral("/folder/inner.txt"), "inner");
        ASSERT_TRUE(QFile::link(sibling.path() + QStringLiteral("/mine.txt"), folder + QStringLiteral("/SRC/mine")));
        ASSERT_TRUE(QFile::link(sibling.path() + QStringLiteral("/folder"), folder + QStringLiteral("/linked")));
        writeManifest(folder, {QStringLiteral("SRC/mine"), QStringLiteral("linked")});

        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [this] { answerNewBoxes(); });
        watcher.start();
    }

    void TearDown() override
    {
        watcher.stop();
        setUnlinkAt({});
        for (QWidget *form : forms::loadedForms())
            forms::unloadForm(form);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::resetProgramEnded();
        state() = RemoverState{};
        EXPECT_TRUE(actions.empty()) << "a box the test expected was not shown";
        EXPECT_EQ(contentOf(sibling.path() + QStringLiteral("/mine.txt")), "mine");
        EXPECT_EQ(contentOf(sibling.path() + QStringLiteral("/folder/inner.txt")), "inner");
        test::DataFileTest::TearDown();
    }

    void addAdministrators(const QList<std::pair<int, long>> &idAndCode)
    {
        data::Recordset users;
        data::GetRS(QStringLiteral("SELECT * FROM Users"), users);
        for (const auto &[id, code] : idAndCode) {
            users.AddNew();
            users[QStringLiteral("UserID")] = id;
            users[QStringLiteral("FullName")] = QStringLiteral("Admin %1").arg(id);
            users[QStringLiteral("IsAdmin")] = 1;
            users[QStringLiteral("LearningLanguage")] = qlonglong(code);
            users.Update();
        }
    }

    // Records every box that opens and answers it with the next action (Esc when none is left).
    void answerNewBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<forms::MessageBox *>(widget);
            if (!box || !box->isVisible() || answered.contains(box))
                continue;
            answered << box;
            QStringList words;
            for (QLabel *word : box->Lab) {
                if (word->isVisibleTo(box))
                    words << word->text();
            }
            shown.push_back({box->Msg->text(), platform::formCaption(box), box->isQuestion(), words});
            const BoxAction act = actions.empty() ? kEscape : actions.front();
            if (!actions.empty())
                actions.pop_front();
            act(box);
        }
    }

    bool courseRemains() const { return QFileInfo::exists(folder + QStringLiteral("/SRC/KLD.lge")); }

    QString folder;
    QTemporaryDir sibling;
    QTimer watcher;
    std::deque<BoxAction> actions;
    std::vector<ShownBox> shown;
    QList<QPointer<forms::MessageBox>> answered;
};

const QString kQuestionEnglish = QStringLiteral("Are you sure you want to uninstall The Quorvin Method from this computer?");
const QString kQuestionSpanish = QString::fromUtf8("¿Está seguro(a) de que quiere eliminar El Método Quorvin de esta computadora?");
const QString kRemovedEnglish = QStringLiteral("The Program was successfully uninstalled.");
const QString kRemovedSpanish = QString::fromUtf8("El programa ha sido eliminado de esta computadora.");

// The administrator's learner code, and whether the uninstaller speaks Spanish for it: on its form
// and list, and in its question and report.
struct Language {
    const char *name;
    long code;          // 0: no administrator
    bool noDataFile;
    bool spanish;
    bool spanishMessages;
};

void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

class UninstallerLanguages : public Uninstaller, public ::testing::WithParamInterface<Language> {};

} // namespace

TEST_P(UninstallerLanguages, ListsAsksRemovesAndReportsInTheAdministratorsLanguage)
{
    const Language language = GetParam();
    if (language.noDataFile)
        ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    else if (language.code > 0)
        addAdministrators({{101, language.code}});

    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(state().LearnerCode, language.code);
    const bool spanish = language.spanish;
    EXPECT_EQ(form->LabMain[0]->text(),
              spanish ? QString::fromUtf8("Para eliminar El Método Quorvin de esta computadora, hacer un clic a Continuar.")
                      : QStringLiteral("If you wish to permanently uninstall the App from this computer, click Uninstall."));
    EXPECT_EQ(form->LabMain[2]->text(),
              spanish ? QString::fromUtf8("NOTA:  Si desea reinstalar la aplicación luego, tendrá que descargarla otra vez.")
                      : QStringLiteral("NOTE:  If you wish to reinstall the App later, you will have to download it again."));
    EXPECT_EQ(form->cmd[1]->text(), spanish ? QString::fromUtf8("Continuar") : QStringLiteral("Uninstall"));
    EXPECT_EQ(form->cmd[2]->text(), spanish ? QStringLiteral("Cierra") : QStringLiteral("Exit"));
    EXPECT_EQ(form->windowTitle(), spanish ? QString::fromUtf8("El Método Quorvin") : QStringLiteral("The Quorvin Method"));

    // The list: the folder with all its files, then each entry in it.
    ASSERT_GE(form->PlanList->count(), 1);
    EXPECT_TRUE(form->PlanList->item(0)->text().startsWith(folder + QString::fromUtf8(" — ")));
    QStringList lines;
    for (int i = 0; i < form->PlanList->count(); ++i)
        lines << form->PlanList->item(i)->text();
    EXPECT_EQ(lines, texts::planList(state().Plan, spanish));
    const int programFiles = language.noDataFile ? 3 : 4;   // KLD.lge, the link, tmp/mytmp and the data file
    EXPECT_TRUE(lines.contains(spanish ? QStringLiteral("    linked (enlace: solo se elimina el enlace)")
                                       : QStringLiteral("    linked (link: only the link is removed)")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("    SRC/ — ") + texts::fileCount(programFiles, spanish)))
        << lines.join(u'\n').toStdString();

    actions = {kOk, kOk};
    QTest::mouseClick(form->cmd[1], Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, language.spanishMessages ? kQuestionSpanish : kQuestionEnglish);
    EXPECT_EQ(shown[0].caption, spanish ? QString::fromUtf8("El Método Quorvin") : QStringLiteral("KLD"));
    EXPECT_EQ(shown[0].words, (QStringList{QStringLiteral("OK"), spanish ? QStringLiteral("Cancelar") : QStringLiteral("Cancel")}));
    EXPECT_EQ(shown[1].text, language.spanishMessages ? kRemovedSpanish : kRemovedEnglish);
    EXPECT_EQ(shown[1].words, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(forms::programEnded()) << "the report's OK ends the program";
}

INSTANTIATE_TEST_SUITE_P(Codes, UninstallerLanguages,
                         ::testing::Values(Language{"no_data_file", 0, true, false, false},
                                           Language{"no_administrator", 0, false, false, false},
                                           Language{"code1", 1, false, false, false},
                                           Language{"code2", 2, false, false, false},
                                           Language{"code3", 3, false, true, false},
                                           Language{"code4", 4, false, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Uninstaller, TheCaptionRegistryInTheCourseFolderGoesWithIt)
{
    // A desktop without a runtime folder: the programs' captions live in the course folder, and the
    // uninstaller's own change while it asks.
    const QByteArray isolated = qgetenv(platform::kCaptionDirVariable);
    qputenv(platform::kCaptionDirVariable, QFile::encodeName(folder + QStringLiteral("/.captions")));
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(state().Plan.changingFolder, QByteArray(".captions"));
    const QStringList before = QDir(folder + QStringLiteral("/.captions")).entryList(QDir::Files);
    EXPECT_FALSE(before.isEmpty()) << "the uninstaller publishes its form's caption there";
    actions = {kOk, kOk};
    form->cmd_Click(1);
    qputenv(platform::kCaptionDirVariable, isolated);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, kRemovedEnglish) << shown[1].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(Uninstaller, TheCaptionRegistryInTheCourseFolderGoesWhenTheFolderStays)
{
    // The report's box publishes its caption again after the removal; at the end the registry's
    // folder goes all the same, and only the user's file stays.
    const QByteArray isolated = qgetenv(platform::kCaptionDirVariable);
    qputenv(platform::kCaptionDirVariable, QFile::encodeName(folder + QStringLiteral("/.captions")));
    writeFile(folder + QStringLiteral("/notes.txt"), "mine");
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    actions = {kOk, kOk};
    form->cmd_Click(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("The Program was uninstalled, but its folder stays: 1 item")))
        << shown[1].text.toStdString();
    leaveCaptionRegistry();
    qputenv(platform::kCaptionDirVariable, isolated);
    EXPECT_EQ(treeOf(folder), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(Uninstaller, TheFirstAdministratorIsTheLowestUserId)
{
    addAdministrators({{240, 1}, {120, 4}, {300, 2}});
    EXPECT_EQ(readAdministratorCode(), 4);
}

TEST_F(Uninstaller, NothingGoesWithoutAnExplicitOk)
{
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    const struct {
        const char *how;
        BoxAction act;
    } answers[] = {
        {"Cancel", kCancel},
        {"Esc", kEscape},
        {"the window manager's close", [](forms::MessageBox *box) {
             QCloseEvent close;
             QApplication::sendEvent(box, &close);
         }},
    };
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.how);
        shown.clear();
        state().MessageAnswer = 1;   // an earlier OK never counts for this question
        actions = {answer.act};
        form->cmd_Click(1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].question);
        EXPECT_EQ(state().MessageAnswer, 0);
        EXPECT_TRUE(courseRemains());
        EXPECT_FALSE(forms::programEnded()) << "the form stays";
        EXPECT_TRUE(forms::isFormLoaded(QStringLiteral("Uninstall")));
    }

    // Esc on the form acts as Exit: the program ends at once.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(courseRemains());
}

TEST_F(Uninstaller, ExitEndsAtOnceAndRemovesNothing)
{
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmd[2], Qt::LeftButton);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(courseRemains());
}

TEST_F(Uninstaller, AFolderGoneBeforeOkEndsSilently)
{
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    actions = {[this](forms::MessageBox *box) {
        QDir(folder).removeRecursively();
        box->Lab_Click(0);
    }};
    form->cmd_Click(1);
    EXPECT_EQ(shown.size(), 1u) << "no report follows the question";
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing made the folder again";
}

TEST_F(Uninstaller, WhileTheCourseIsOpenNothingIsRemoved)
{
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    {
        // A program of the course, with a caption folder of its own that the uninstaller never sees.
        const test::ScopedEnv captions(platform::kCaptionDirVariable, QFile::encodeName(sibling.path() + QStringLiteral("/captions")));
        test::CaptionChild program({QStringLiteral("course")});
        ASSERT_TRUE(program.isReady());
        actions = {kOk};
        form->cmd_Click(1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, texts::courseOpenMessage(false));
        EXPECT_FALSE(shown[0].question);
        EXPECT_TRUE(courseRemains());
        EXPECT_FALSE(forms::programEnded()) << "the form stays, to be tried again";
    }

    // The course started while the question is open: OK then removes nothing either.
    std::unique_ptr<test::CaptionChild> started;
    shown.clear();
    actions = {[&started](forms::MessageBox *box) {
                   started = std::make_unique<test::CaptionChild>(QStringList{QStringLiteral("course")});
                   box->Lab_Click(0);
               },
               kOk};
    form->cmd_Click(1);
    ASSERT_TRUE(started && started->isReady());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, texts::courseOpenMessage(false));
    EXPECT_TRUE(courseRemains());

    // Once it has ended, the course goes.
    started.reset();
    shown.clear();
    actions = {kOk, kOk};
    form->cmd_Click(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, kRemovedEnglish);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(Uninstaller, ALockThatCannotBeTestedCountsAsOpen)
{
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QDir().mkdir(folder + QLatin1Char('/') + QLatin1String(platform::kCourseOpenLockFile)));
    actions = {kOk};
    form->cmd_Click(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, texts::courseOpenMessage(false));
    EXPECT_TRUE(courseRemains());
}

// A folder marked by hand that holds the user's own files: the list shows what goes and what stays,
// OK removes the course's own, and the report says what was left in place.
TEST_F(Uninstaller, TheUsersOwnFilesStayAndTheReportSaysSo)
{
    addAdministrators({{100, 4}});
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/.kld-manifest")));
    writeFile(folder + QStringLiteral("/bin/mytool"), "tool");
    writeFile(folder + QStringLiteral("/share/notes/important.txt"), "important");

    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PlanHeading->text(), QString::fromUtf8("Se eliminarán de esta carpeta los archivos del curso; lo que no es "
                                                           "del curso se deja en su lugar:"));
    QStringList lines;
    for (int i = 0; i < form->PlanList->count(); ++i)
        lines << form->PlanList->item(i)->text();
    for (const char *line : {"    bin/mytool — se deja en su lugar (no es del curso)",
                             "    share/notes/ — se deja en su lugar (no es del curso)",
                             "    linked — se deja en su lugar (no es del curso)",
                             "    settings.conf"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join(u'\n').toStdString();
    }

    actions = {kOk, kOk};
    form->cmd_Click(1);
    ASSERT_EQ(shown.size(), 2u);
    const QStringList kept{folder + QStringLiteral("/SRC/mine"), folder + QStringLiteral("/bin/mytool"),
                           folder + QStringLiteral("/linked"), folder + QStringLiteral("/share/notes")};
    EXPECT_EQ(shown[1].text, texts::othersKeptMessage(kept, true));
    EXPECT_TRUE(shown[1].text.startsWith(QString::fromUtf8("El programa ha sido eliminado, pero su carpeta se queda: 4 elementos")));
    EXPECT_EQ(treeOf(folder), (QStringList{QStringLiteral("SRC"), QStringLiteral("SRC/mine"), QStringLiteral("bin"),
                                           QStringLiteral("bin/mytool"), QStringLiteral("linked"), QStringLiteral("share"),
                                           QStringLiteral("share/notes"), QStringLiteral("share/notes/important.txt")}));
    EXPECT_EQ(contentOf(folder + QStringLiteral("/share/notes/important.txt")), "important");
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(Uninstaller, AFailedRemovalIsReportedNeverAsSuccess)
{
    addAdministrators({{100, 4}});
    Uninstall *form = Main();
    ASSERT_NE(form, nullptr);
    setUnlinkAt([](int handle, const char *name, int flags) {
        if (std::strcmp(name, "mytmp") == 0) {
            errno = EBUSY;
            return -1;
        }
        return ::unlinkat(handle, name, flags);
    });
    actions = {kOk, kOk};
    form->cmd_Click(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QString::fromUtf8("El programa no ha sido eliminado por completo. No se pudo eliminar 1 elemento:\r\n")
                                 + folder + QStringLiteral("/SRC/tmp/mytmp"));
    EXPECT_NE(shown[1].text, kRemovedSpanish);
    EXPECT_EQ(contentOf(folder + QStringLiteral("/SRC/tmp/mytmp")), "picture");
    EXPECT_FALSE(courseRemains());
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(Uninstaller, AFolderThatMayNotBeRemovedGetsItsReasonAndNoForm)
{
    addAdministrators({{100, 3}});
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/.kld-course")));
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, texts::refusedMessage(folder, {Refusal::NoMarker}, true));
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(courseRemains());
}

TEST_F(Uninstaller, ARelativeCourseFolderIsRefused)
{
    const QString relative = QDir(QDir::currentPath()).relativeFilePath(folder);
    qputenv(platform::kCourseDirVariable, QFile::encodeName(relative));
    EXPECT_EQ(Main(), nullptr);
    qputenv(platform::kCourseDirVariable, QFile::encodeName(folder));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, texts::refusedMessage(relative, {Refusal::NotAbsolute}, false));
    EXPECT_TRUE(courseRemains());
}

TEST_F(Uninstaller, AMissingCourseFolderEndsWithoutAWord)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(Main(), nullptr);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(QFileInfo::exists(folder));
}
