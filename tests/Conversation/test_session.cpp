// The dictation test as a new learner meets it, in real time on an X server of its own: the learner
// logs on in the installed main program, then SRC/KLDC.lge is started; the form captioned "Test"
// shows, the first sentence of level 1 is heard and typed a word a box with Enter after each, and the
// second sentence follows. A wrong answer and Next, then the rest of phase 1 up to phase 2's first
// sentence. Screenshots go to $KLD_TEST_SCREENSHOT_DIR when set.
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/data/passwords.h"
#include "support/data_fixture.h"
#include "support/scoped_env.h"
#include "support/session.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kld;
using test::waitFor;

namespace {

// The middle of the logon's password box, and of the test's Listen/Next button, on their windows.
constexpr QPoint kPasswordBox((6885 + 3600 / 2) / 15, (5310 + 420 / 2) / 15);
constexpr QPoint kListenButton((360 + 780 / 2) / 15, (10095 - 240 - 780 / 2) / 15);

const char *const kPrograms[] = {"KLD.lge", "KLDC.lge", "KLDRES.lge", "KLDE.lge", "KLDNBRE.lge", "KLDCompRES.lge"};

class DictationSession : public test::DataFileTest {
protected:
    void SetUp() override
    {
        for (const char *needed : {"Xvfb", "xdotool"}) {
            if (test::toolPath(needed).isEmpty())
                GTEST_SKIP() << needed << " is not installed";
        }
        DataFileTest::SetUp();
        const struct {
            const char *program;
            const char *bundle;
            const char *name;
        } programs[] = {{KLD_MAIN_PROGRAM, KLD_MAIN_BUNDLE, "KLD"},
                        {KLDC_PROGRAM, KLDC_BUNDLE, "KLDC"},
                        {KLDRES_PROGRAM, KLDRES_BUNDLE, "KLDRES"},
                        {KLDE_PROGRAM, KLDE_BUNDLE, "KLDE"},
                        {KLDNBRE_PROGRAM, KLDNBRE_BUNDLE, "KLDNBRE"},
                        {KLDCOMPRES_PROGRAM, KLDCOMPRES_BUNDLE, "KLDCompRES"}};
        for (const auto &p : programs)
            ASSERT_TRUE(test::installProgram(p.program, p.bundle, QString::fromLatin1(p.name))) << p.name;
        addUser(100, QStringLiteral("Admin Uno"), 1, true);
        addUser(7, QStringLiteral("Owen Price"), 1, false);
        ASSERT_TRUE(data::setUserPassword(7, QStringLiteral("Clave7")));
        data::Recordset prefs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), prefs);
        prefs.AddNew();
        prefs["LastUserName"] = QStringLiteral("Owen Price");
        prefs["UserID"] = 7;
        prefs.Update();
    }
    void TearDown() override
    {
        for (const char *program : kPrograms)
            test::endAll(QString::fromLatin1(program));
        DataFileTest::TearDown();
    }

    void addUser(qint64 id, const QString &name, long code, bool admin)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.AddNew();
        rs["UserID"] = id;
        rs["FullName"] = name;
        rs["UserName"] = name;
        rs["IsAdmin"] = admin ? 1 : 0;
        rs["LearningLanguage"] = qlonglong(code);
        rs.Update();
    }

    QStringList trace() const
    {
        QFile file(tracePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits until the sentence has been spoken (KLDE's recording and its closing pause) and the
    // boxes are open, from trace line `from` on.
    bool heard(const QString &sentence, qsizetype from = 0) const
    {
        const bool spoken = waitFor([&] {
            const QStringList lines = trace().mid(from);
            const qsizetype at = lines.indexOf(sentence);
            return at >= 0 && lines.indexOf(QStringLiteral("$75MS"), at) > at;
        });
        QThread::msleep(800); // the boxes open and the focus goes to the first one
        return spoken;
    }

    // Types the words, Enter after each.
    void answer(const test::LearnerScreen &x, const QStringList &words) const
    {
        for (const QString &word : words) {
            x.type(word);
            x.keys({QStringLiteral("Return")});
        }
    }

    const QString tracePath = course.path() + QStringLiteral("/trace.txt");
};

// True when the names come in this order within the list (others may stand between).
bool inOrder(const QStringList &list, const QStringList &names)
{
    qsizetype at = 0;
    for (const QString &name : names) {
        at = list.indexOf(name, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

TEST_F(DictationSession, ANewLearnerTypesTheFirstSentencesOfLevelOne)
{
    const test::LearnerScreen x;
    ASSERT_FALSE(x.display().isEmpty());
    const test::ScopedEnv display("DISPLAY", x.display().toUtf8());
    const test::ScopedEnv platformName("QT_QPA_PLATFORM", "xcb");
    const test::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    const test::ScopedEnv soundTrace(platform::kSoundTraceVariable, QFile::encodeName(tracePath));
    const test::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    // The learner logs on in the main program.
    const platform::StartedProgram kld = platform::startProgram(platform::programPath(QStringLiteral("KLD.lge")), {});
    ASSERT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("KLD_Logon")); }));
    ASSERT_TRUE(x.click(kld.pid(), kPasswordBox));
    ASSERT_TRUE(x.keys(kld.pid(), {QStringLiteral("C"), QStringLiteral("l"), QStringLiteral("a"), QStringLiteral("v"),
                                   QStringLiteral("e"), QStringLiteral("7"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitFor([&] { return trace().join(u' ').contains(QStringLiteral("$THANKYOU")); }));
    const qsizetype logon = trace().size();

    // The conversation program opens on its test.
    const platform::StartedProgram kldc = platform::startProgram(platform::programPath(QStringLiteral("KLDC.lge")), {});
    ASSERT_TRUE(waitFor([] { return platform::captionExists(QStringLiteral("Test")); }));
    ASSERT_FALSE(x.windowOf(kldc.pid()).isEmpty()) << "the test form shows";
    ASSERT_TRUE(heard(QStringLiteral("C1_1"), logon));
    x.screenshot(QStringLiteral("dictation_phase1_sentence1"));

    // A wrong last word: the right words show, the wrong box turns green, Next starts again.
    // The keyboard goes to the test's window.
    x.run("xdotool", {QStringLiteral("windowfocus"), QStringLiteral("--sync"), x.windowOf(kldc.pid())});
    QThread::msleep(1000);
    answer(x, {QStringLiteral("Good"), QStringLiteral("night.")});
    ASSERT_TRUE(waitFor([&] { return trace().mid(logon).contains(QStringLiteral("$CLICKNEXT")); }, 20000))
        << trace().mid(logon).join(u' ').toStdString();
    QThread::msleep(500);
    x.screenshot(QStringLiteral("dictation_wrong_answer"));
    const qsizetype wrong = trace().size();
    ASSERT_TRUE(x.click(kldc.pid(), kListenButton));
    ASSERT_TRUE(heard(QStringLiteral("C1_1"), wrong));
    EXPECT_FALSE(trace().mid(wrong).contains(QStringLiteral("$LEVEL"))) << "no level number after Next";

    // The first sentence typed right brings the second.
    answer(x, {QStringLiteral("Good"), QStringLiteral("morning.")});
    ASSERT_TRUE(heard(QStringLiteral("C1_2"), wrong));
    EXPECT_TRUE(inOrder(trace().mid(logon), {QStringLiteral("$LEVEL"), QStringLiteral("'1'"), QStringLiteral("$FIRSTSENT"),
                                             QStringLiteral("C1_1"), QStringLiteral("C1_2")}))
        << trace().mid(logon).join(u' ').toStdString();

    // The rest of phase 1, then the first sentence of phase 2.
    const QList<QStringList> rest{{QStringLiteral("How"), QStringLiteral("are"), QStringLiteral("you?")},
                                  {QStringLiteral("Very"), QStringLiteral("well,"), QStringLiteral("thanks.")},
                                  {QStringLiteral("Thanks"), QStringLiteral("a"), QStringLiteral("lot.")},
                                  {QStringLiteral("See"), QStringLiteral("you"), QStringLiteral("tomorrow.")}};
    for (int n = 0; n < rest.size(); ++n) {
        const qsizetype before = trace().size();
        answer(x, rest.at(n));
        if (n + 1 < rest.size()) {
            ASSERT_TRUE(heard(QStringLiteral("C1_%1").arg(n + 3), before));
        }
    }
    ASSERT_TRUE(waitFor([&] { return trace().mid(logon).contains(QStringLiteral("$TESTPHASE")); }));
    const qsizetype phaseTwo = trace().size();
    ASSERT_TRUE(waitFor([&] {
        const QStringList lines = trace().mid(phaseTwo);
        return std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QLatin1String("C1_")); });
    }));
    QThread::msleep(800);
    x.screenshot(QStringLiteral("dictation_phase2_sentence1"));
    EXPECT_TRUE(platform::captionExists(QStringLiteral("Test")));
}

} // namespace
