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
#include "support/session_fixture.h"
#include "support/scoped_env.h"
#include "support/session.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kld;
using test::inOrder;
using test::waitFor;

namespace {

// The middle of the test's Listen/Next button, on its window.
constexpr QPoint kListenButton((360 + 780 / 2) / 15, (10095 - 240 - 780 / 2) / 15);

const char *const kPrograms[] = {"KLD.lge", "KLDC.lge", "KLDRES.lge", "KLDE.lge", "KLDNBRE.lge", "KLDCompRES.lge"};

class DictationSession : public test::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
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
        setLastUser(QStringLiteral("Owen Price"), 7);
    }
    void TearDown() override
    {
        for (const char *program : kPrograms)
            test::endAll(QString::fromLatin1(program));
        SessionTest::TearDown();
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
};

TEST_F(DictationSession, ANewLearnerTypesTheFirstSentencesOfLevelOne)
{
    const test::LearnerScreen x;
    ASSERT_FALSE(x.display().isEmpty());
    const test::SessionEnvironment environment(x, tracePath);

    // The learner logs on in the main program.
    const platform::StartedProgram kld = logOn(x, QStringLiteral("Clave7"));
    ASSERT_FALSE(HasFailure());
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
