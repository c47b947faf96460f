// The alphabet program's start and end: the single-instance test, the learner from the hand-over
// row, a missing learner, data file or chart, and the way back to the main program.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "alphabet_main.h"
#include "alphabet_state.h"
#include "child_client.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/connection.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "support/scoped_env.h"
#include "support/window_manager.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>

#include <functional>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;

namespace {

// Caption by which a running alphabet is found. The tests look for it before the form is made,
// while it is up and after it has gone, so a leftover from one run would change the result of the
// next.
const QString kRunning = QStringLiteral("KLDAPP");
// Both languages stand in one message, and the tests compare it whole, line breaks included.
const QString kNoLearner = QStringLiteral("No learner has logged on.\r\n\r\nNingún alumno ha iniciado la sesión.");

using AlphabetStart = test::AlphabetTest;

TEST_F(AlphabetStart, AnotherProgramsKldappEndsItAtOnceWithNoWindow)
{
    // A valid learner is set up first, so the foreign caption is the one reason left for Main() to
    // return null.
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    setLastUserName(QStringLiteral("Ann Lee"));
    test::CaptionChild wordDrop({QStringLiteral("form"), kRunning});
    // The child must already carry the caption when Main() searches; otherwise the search would
    // find nothing and the alphabet would start as usual.
    ASSERT_TRUE(wordDrop.isReady());
    EXPECT_EQ(alphabet::Main(), nullptr);
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(systemBoxes.isEmpty());
}

// Windows that cannot be searched (a caption folder open to others) are reported in the program's
// box; the alphabet then starts.
TEST_F(AlphabetStart, AnUnusableCaptionFolderIsReportedThenTheAlphabetStarts)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    setLastUserName(QStringLiteral("Ann Lee"));
    const QString open = course.path() + QStringLiteral("/open-captions");
    ASSERT_TRUE(QDir().mkpath(open));
    // In Qt's permission flags 0x7777 gives read, write and execute to owner, user, group and
    // others, which is what makes the folder open to others.
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
    const test::ScopedEnv captions(platform::kCaptionDirVariable, QFile::encodeName(open));
    EXPECT_NE(alphabet::Main(), nullptr);
    // One box and one loaded form together show that the failed search is reported but does not
    // count as "already running".
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error finding KLDAPP"));
    EXPECT_EQ(forms::loadedForms().size(), 1);
}

TEST_F(AlphabetStart, TheFormIsFoundByKldappFromTheMomentItIsMade)
{
    EXPECT_FALSE(platform::captionExists(kRunning));
    // Neither load() nor Main() is called: the constructor alone has to publish the caption. The
    // check before it shows that the caption was not there already.
    auto *form = new Alphabet;
    EXPECT_TRUE(platform::captionExists(kRunning));
    EXPECT_EQ(platform::formCaption(form), kRunning);
}

TEST_F(AlphabetStart, FindsTheLearnerByFullNameAndSetsTheFlagsOfTheCode)
{
    struct Case {
        QString name;
        long code;
        QString shown;
        alphabet::LearnerFlags flags;
    };
    // Names with an apostrophe would end a quoted SQL string early if the name were pasted into
    // the query, and the accented ones must survive the round trip through the data file. Code 5
    // has no language text, so only "Max Mustermann - " is shown, and all its flags are false; its
    // title is still the English one, so the title does not simply follow EnglishInterface.
    const Case cases[] = {
        {QStringLiteral("Seán O'Brien"), 1, QStringLiteral("Seán O'Brien - English"), {true, true, false}},
        {QStringLiteral("Ann Lee"), 2, QStringLiteral("Ann Lee - Spanish As A Second Language"), {true, false, true}},
        {QStringLiteral("José Peña"), 3, QStringLiteral("José Peña - Español"), {false, false, false}},
        {QStringLiteral("Ana D'Arcy"), 4, QStringLiteral("Ana D'Arcy - Inglés Como Segunda Lengua"), {false, true, true}},
        {QStringLiteral("Max Mustermann"), 5, QStringLiteral("Max Mustermann - "), {false, false, false}},
    };
    qint64 id = 10;
    for (const Case &c : cases) {
        // Raised before use, so the five learners get the ids 11 to 15; a different id for each
        // lets the UserID label prove which row was found.
        addLearner(++id, c.name, qlonglong(c.code));
        setLastUserName(c.name);
        Alphabet *form = load();
        ASSERT_NE(form, nullptr) << c.name.toStdString();
        EXPECT_EQ(form->UserName->text(), c.shown);
        EXPECT_EQ(form->UserID->text(), QString::number(id));
        EXPECT_EQ(form->LabLangPref->text(), QString::number(c.code));
        const alphabet::LearnerFlags &flags = alphabet::state().flags;
        EXPECT_EQ(flags.EnglishInterface, c.flags.EnglishInterface) << c.code;
        EXPECT_EQ(flags.EnglishStudied, c.flags.EnglishStudied) << c.code;
        EXPECT_EQ(flags.ShowTranslations, c.flags.ShowTranslations) << c.code;
        // The window's title follows the learner's language.
        EXPECT_EQ(form->windowTitle(), c.code == 3 || c.code == 4 ? QStringLiteral("El Método Quorvin")
                                                                  : QStringLiteral("The Quorvin Method"));
        test::unloadAll();
    }
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(mainProgramStarts(0), QStringList());
}

// Without a learner there is nothing to present: the message, then back to the logon.
TEST_F(AlphabetStart, NoLearnerGivesTheMessageThenTheMainProgram)
{
    // The Users table has a row in every case, so the failure comes from the name handed over and
    // not from an empty table.
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    // The order matters: "no hand-over row" holds only as long as no case has called
    // setLastUserName, so it has to come first.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"no hand-over row", [] {}},
        {"an empty name", [this] { setLastUserName(QString()); }},
        {"no name", [this] { setLastUserName(QVariant()); }},
        {"no Users row", [this] { setLastUserName(QStringLiteral("Bob Gray")); }},
    };
    int run = 0;
    for (const auto &[what, prepare] : cases) {
        prepare();
        boxes.clear();
        // The ended mark would otherwise still be set from the case before, and the check for it
        // below would pass without this run having done anything.
        forms::resetProgramEnded();
        EXPECT_EQ(alphabet::Main(), nullptr) << what;
        ASSERT_EQ(boxes.size(), 1) << what;
        EXPECT_EQ(boxes[0].text, kNoLearner);
        EXPECT_TRUE(forms::programEnded()) << what;
        EXPECT_TRUE(forms::loadedForms().isEmpty()) << what;
        EXPECT_FALSE(platform::captionExists(kRunning)) << what;
        // The record of starts grows over the whole test, so after the third case it must hold
        // three entries, not one.
        EXPECT_EQ(mainProgramStarts(++run).size(), run) << what;
        test::unloadAll();
    }
    EXPECT_EQ(mainProgramStarts(run), QStringList(run, QStringLiteral("[]"))); // no argument, each time
}

TEST_F(AlphabetStart, EscAndCloseStartTheMainProgramAndEndAlsoWithoutIt)
{
    // Each way takes a different path into the form: the key handler with 27, the character code
    // of Esc, the Close button's click, Qt's close() and a close request as a window manager makes
    // it. All must end alike.
    const std::pair<const char *, std::function<void(Alphabet *)>> ways[] = {
        {"Esc", [](Alphabet *form) { form->Form_KeyPress(27); }},
        {"Close", [](Alphabet *form) { form->Lab_Click(1); }},
        {"the window's close", [](Alphabet *form) { form->close(); }},
        {"the window manager's close", [](Alphabet *form) { test::closeFromWindowManager(form); }},
    };
    int started = 0;
    // The round with the main program has to come first, because removeMainProgram() is not undone
    // inside the loop.
    for (const bool withMainProgram : {true, false}) {
        if (!withMainProgram)
            removeMainProgram();
        for (const auto &[way, leave] : ways) {
            forms::resetProgramEnded();
            // The counter gives each of the eight runs a learner name of its own, "Ann Lee 0" to
            // "Ann Lee 7".
            Alphabet *form = start(1, QStringLiteral("Ann Lee %1").arg(started++));
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(platform::captionExists(kRunning));
            leave(form);
            EXPECT_TRUE(forms::programEnded()) << way;
            EXPECT_TRUE(forms::loadedForms().isEmpty()) << way;
            // Nothing of the program carries KLDAPP or "Finished" any more.
            EXPECT_FALSE(platform::captionExists(kRunning)) << way;
            EXPECT_FALSE(platform::captionExists(QStringLiteral("Finished"))) << way;
            test::unloadAll();
        }
    }
    // Eight runs leave four entries: the second round has no main program to start, and the empty
    // box lists show that this is passed over without a message.
    EXPECT_EQ(mainProgramStarts(4), QStringList(4, QStringLiteral("[]")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(systemBoxes.isEmpty());
}

// The module GetConn's critical message, then the main program, with no second box.
TEST_F(AlphabetStart, AMissingDataFileIsReportedOnceThenTheMainProgram)
{
    ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    EXPECT_EQ(alphabet::Main(), nullptr);
    // With no data file there is no learner and no form yet, so the report goes to the system's
    // box under the English title. Once a form is up, the same GetConn failure appears in the
    // program's own box instead, as the message box tests show.
    ASSERT_EQ(systemBoxes.size(), 1);
    EXPECT_EQ(systemBoxes[0].title, QStringLiteral("The Quorvin Method"));
    EXPECT_EQ(systemBoxes[0].icon, int(QMessageBox::Critical));
    EXPECT_TRUE(systemBoxes[0].text.startsWith(QStringLiteral("Error # ")));
    EXPECT_TRUE(systemBoxes[0].text.endsWith(QStringLiteral(" Procedure: GetConn")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_EQ(mainProgramStarts(1), QStringList{QStringLiteral("[]")});
}

// Without its chart (a bundle without it, no bundle at all, a disk that takes no file) the program
// says what went wrong in its box, and ends.
TEST_F(AlphabetStart, AMissingChartIsToldAndEndsTheProgram)
{
    // Code 3 is a Spanish learner, yet the error texts expected below are English.
    addLearner(7, QStringLiteral("Ann Lee"), 3);
    setLastUserName(QStringLiteral("Ann Lee"));
    // Each spoil replaces the bundle the case before left in use. The first bundle opens but lacks
    // the chart, so the message names a resource; the other two cannot be used as bundles at all,
    // so the message names the resource file.
    const struct {
        const char *what;
        std::function<void()> spoil;
        QString says;
    } cases[] = {
        {"a bundle without charts",
         [] { ASSERT_TRUE(platform::useResourceBundle(test::kAlphabetPlayerBundle)); },
         QStringLiteral("Error # 326 Resource with identifier")},
        {"no bundle",
         [this] { platform::useResourceBundle(course.path() + QStringLiteral("/SRC/KLDA.rcc")); },
         QStringLiteral("Error # 326 The program's resource file")},
        {"a file of random bytes for a bundle",
         [this] {
             const QString damaged = course.path() + QStringLiteral("/damaged.rcc");
             QFile file(damaged);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(3000, '\x5a'));
             // Closing writes out the buffered bytes, so the bundle is read with its full 3000
             // bytes and fails by its content, not by being empty.
             file.close();
             platform::useResourceBundle(damaged);
         },
         QStringLiteral("Error # 326 The program's resource file")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        forms::resetProgramEnded();
        c.spoil();
        EXPECT_EQ(load(), nullptr);
        EXPECT_TRUE(forms::programEnded());
        EXPECT_TRUE(forms::loadedForms().isEmpty());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.startsWith(c.says)) << boxes[0].text.toStdString();
        EXPECT_TRUE(systemBoxes.isEmpty());
        test::unloadAll();
    }
}

// A temporary folder that is a link elsewhere: said in the box, nothing there touched, and back to
// the logon.
TEST_F(AlphabetStart, ATemporaryFolderThatIsALinkIsToldAndNothingThereIsTouched)
{
    addLearner(7, QStringLiteral("Ann Lee"), 1);
    setLastUserName(QStringLiteral("Ann Lee"));
    const QString elsewhere = course.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile planted(elsewhere + QStringLiteral("/mytmp"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("theirs");
    planted.close();
    // QFile::link does not replace something that exists, so the real folder has to go before the
    // link can take its place.
    QDir(platform::tempFolder()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere, platform::tempFolder()));
    EXPECT_EQ(alphabet::Main(), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    // The blank after 70 keeps a longer number such as 700 from matching.
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error # 70 "))) << boxes[0].text.toStdString();
    EXPECT_TRUE(forms::programEnded());
    // The folder must still list exactly the one planted file: nothing added through the link, and
    // nothing removed.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("mytmp")});
    EXPECT_EQ(mainProgramStarts(1), QStringList{QStringLiteral("[]")});
}

// A data file without the Users table: the reason is told, then back to the logon.
TEST_F(AlphabetStart, AnUnreadableLearnerIsToldThenTheMainProgram)
{
    // No learner is added, since the table that would hold the row is dropped next; the name
    // handed over is what makes Main() go on to look in Users.
    setLastUserName(QStringLiteral("Ann Lee"));
    data::GetConn()->execute(QStringLiteral("DROP TABLE Users"));
    EXPECT_EQ(alphabet::Main(), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    // The no-learner message does not contain "Users", so this also tells a failed query from a
    // learner who was not found.
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Users"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(mainProgramStarts(1), QStringList{QStringLiteral("[]")});
}

} // namespace
