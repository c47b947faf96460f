// The guided tour, driven tick by tick: its recordings, colours, buttons, hints, keys and close.
#include "instructions.h"
#include "intro_fixture.h"
#include "intro_program.h"
#include "platform/resources.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "tour_table.h"
#include "support/window_manager.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace kld;
using intro::Instructions;
namespace script = intro::tour;

namespace {

// Drives the tour form through its own handlers for ticks, clicks, pointer moves and keys, and
// checks the step, colours, pictures and trace after them. The tests load the form through
// intro::Main and stop its timer, so a step runs only when a test calls for it. The timer's tag
// decides what a tick does (Startup, Start or Stop), and the tag of button 0 what a click on it
// does (Pause, Continue or Repeat). The list below holds the English recordings in playing order;
// the Spanish names are derived from it.
const QStringList kEnglishRecordings{
    "1_INORDERTO", "1_PREFS_1_CLICKPREFS", "1_PREFS_2_NEWUSER", "1_PREFS_3_PASSWORD",
    "1_PREFS_4_ADMINRIGHTS", "1_PREFS_5_LANGUAGE", "1_PREFS_6_COLORTHEME", "1_PREFS_7_SHUTDOWN",
    "1_PREFS_8_SAVE", "1_PREFS_9_CLICKDONE", "2_SECONDLANGUAGE", "3_OPENALPHABET", "4_CONV1",
    "4_CONV2_LISTEN", "4_CONV3_PRACTICE", "4_CONV4_TEST", "4_CONV5", "5_VOCWD1", "5_VOCWD2",
    "5_VOCWD3", "5_VOCWD4", "5_VOCWD5"};

QColor colourOf(const QLabel *label)
{
    // WindowText is the role a label draws its plain text with, so this is the colour the learner
    // sees.
    return label->palette().color(QPalette::WindowText);
}

QList<QColor> lineColours(const Instructions &tour)
{
    QList<QColor> colours;
    // Some numbers have no label. They get an invalid colour, which keeps each index equal to its
    // line number and lets two lists be compared whole.
    for (const QLabel *line : tour.Lab)
        colours << (line ? colourOf(line) : QColor());
    return colours;
}

bool shows(const QLabel *button, const QString &picture)
{
    // The null check comes first because a button without a picture and a resource that cannot be
    // decoded would both give a null image and compare equal.
    return !button->pixmap().isNull()
           && button->pixmap().toImage() == QImage::fromData(platform::loadResource(picture));
}

class Tour : public test::IntroTest {
protected:
    Instructions *load(const QString &commandLine)
    {
        auto *form = dynamic_cast<Instructions *>(intro::Main({commandLine}));
        if (form)
            form->Timer1->setEnabled(false); // the test drives the ticks
        return form;
    }
    // Ticks until the step has reached `step` (or the tour is over).
    static void tickUntil(Instructions *tour, int step)
    {
        // The guard stops the loop after 100 ticks, since a paused tour never advances. Reaching
        // step 3 means that steps 0, 1 and 2 have run and step 3 is next.
        for (int guard = 0; tour->step() < step && guard < 100; ++guard)
            tour->Timer1_Timer();
    }
};

} // namespace

// Without its resource file the tour would be an empty, silent form: it says what is missing and
// shows nothing.
TEST_F(Tour, AMissingResourceFileIsToldAndNoFormShows)
{
    QStringList messages;
    // Collects the message instead of showing it; the handler refers to the local list, so it must
    // not outlive this test.
    const auto previous = platform::setSystemMessageHandler(
        [&messages](const QString &text, const QString &) { messages << text; });
    platform::useResourceBundle(course.path() + QStringLiteral("/SRC/KLDI.rcc"));
    EXPECT_EQ(load(QString::fromLatin1(intro::kTourEnglish)), nullptr);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave a
    // handler that refers to a list already gone.
    platform::setSystemMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The program's resource file '"))) << messages[0].toStdString();
    EXPECT_TRUE(forms::loadedForms().isEmpty());
}

TEST_F(Tour, EnglishTourSpeaksEachStepAndLightsItsLine)
{
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(tour->isVisible());
    EXPECT_EQ(tour->LabKLD->text(), QStringLiteral("Using The Quorvin Method"));
    EXPECT_EQ(platform::courseTitle(), QStringLiteral("The Quorvin Method"));
    EXPECT_TRUE(shows(tour->Cmd[0], QStringLiteral("BtnPause_Black")));
    EXPECT_TRUE(shows(tour->Cmd[1], QStringLiteral("BtnClose_Black")));
    EXPECT_EQ(colourOf(tour->Lab[0]), Instructions::kHeadingColour);
    EXPECT_EQ(colourOf(tour->Lab[1]), Instructions::kItemColour);
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Startup"));
    EXPECT_EQ(tour->Timer1->interval(), 10);

    // The first tick only prepares: it moves the tag from Startup to Start and the interval from
    // 10 to 500, without counting a step or playing anything.
    tour->Timer1_Timer();
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Start"));
    EXPECT_EQ(tour->Timer1->interval(), 500);
    EXPECT_TRUE(trace().isEmpty());

    for (int step = 0; step < script::kLastStep; ++step) {
        SCOPED_TRACE(step);
        // Taken anew before each tick, so exactly the change of this one step is expected. Lines
        // lit earlier must stay lit, and no other line may change.
        const QList<QColor> before = lineColours(*tour);
        const qsizetype played = trace().size();
        tour->Timer1_Timer();
        EXPECT_EQ(tour->step(), step + 1);
        QList<QColor> expected = before;
        // The program's own step table says what kind of change to expect here; the names and
        // their order are checked after the loop against the fixed list.
        switch (script::kSteps[step].action) {
        case script::Action::LightLine:
            // For this action the step number is also the line number; only the lit colour differs
            // between headings and items.
            expected[step] = script::kLines[step].heading ? Instructions::kLitHeadingColour : Instructions::kLitItemColour;
            EXPECT_EQ(trace().size(), played + 1);
            break;
        case script::Action::RecordingOnly:
            EXPECT_EQ(trace().size(), played + 1);
            break;
        // A skipped step plays nothing and so waits only 500 before the next one, where the other
        // steps wait 2000.
        case script::Action::Skip:
            EXPECT_EQ(trace().size(), played);
            EXPECT_EQ(tour->Timer1->interval(), 500);
            break;
        // Here the line is fixed at 24 and not taken from the step number, and no recording goes
        // with it.
        case script::Action::LightLastLine:
            expected[24] = Instructions::kLitItemColour;
            EXPECT_EQ(trace().size(), played);
            break;
        case script::Action::End:
            break;
        }
        EXPECT_EQ(lineColours(*tour), expected);
        if (script::kSteps[step].action != script::Action::Skip) {
            EXPECT_EQ(tour->Timer1->interval(), 2000);
        }
    }
    EXPECT_EQ(trace(), kEnglishRecordings);
    EXPECT_EQ(colourOf(tour->Lab[24]), Instructions::kLitItemColour);
    // The last step turns button 0 into Repeat by itself, without a click.
    EXPECT_TRUE(shows(tour->Cmd[0], QStringLiteral("BtnReset_Black")));
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Repeat"));

    // After the tour the timer goes on ticking and plays nothing more.
    tour->Timer1_Timer();
    EXPECT_EQ(tour->step(), script::kLastStep);
    EXPECT_EQ(trace(), kEnglishRecordings);
}

TEST_F(Tour, SpanishTourShowsItsCaptionsAndSpeaksItsOwnRecordings)
{
    Instructions *tour = load(QStringLiteral("Instructions_S"));
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->LabKLD->text(), QStringLiteral("Cómo Usar El Método Quorvin"));
    EXPECT_EQ(platform::courseTitle(), QStringLiteral("El Método Quorvin"));
    EXPECT_EQ(tour->Lab[1]->text(), QStringLiteral("Haz Clic En Preferencias"));
    EXPECT_EQ(tour->Lab[12]->text(), QStringLiteral("Estudia y Practica La Conversación"));
    EXPECT_EQ(tour->Lab[23]->text(), QString());
    for (int number = 0; number < script::kLineCount; ++number) {
        if (const QLabel *line = tour->Lab[number]) {
            EXPECT_EQ(line->text(), QString::fromUtf8(script::kLines[number].spanish)) << number;
            // Every caption fits its place whole.
            EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width()) << number;
        }
    }
    tickUntil(tour, script::kLastStep);
    // A Spanish name is the English one with _S added, as in 4_CONV1_S. Two names differ and are
    // replaced afterwards: 5_VOCWD3_VOC_S and 5_VOCWD4_WD_S.
    QStringList expected;
    for (const QString &name : kEnglishRecordings)
        expected << name + QStringLiteral("_S");
    expected.replace(expected.indexOf(QStringLiteral("5_VOCWD3_S")), QStringLiteral("5_VOCWD3_VOC_S"));
    expected.replace(expected.indexOf(QStringLiteral("5_VOCWD4_S")), QStringLiteral("5_VOCWD4_WD_S"));
    EXPECT_EQ(trace(), expected);
    for (const QString &name : expected)
        EXPECT_TRUE(platform::hasResource(name)) << name.toStdString();
}

TEST_F(Tour, PauseHoldsTheStepContinueGoesOnAndRepeatStartsAgain)
{
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    // Takes four ticks: one to prepare and three for steps 0 to 2, the last of which plays
    // 1_PREFS_2_NEWUSER.
    tickUntil(tour, 3);

    tour->Cmd_Click(0); // Pause
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Continue"));
    EXPECT_TRUE(shows(tour->Cmd[0], QStringLiteral("BtnNext_Black")));
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Stop"));
    EXPECT_EQ(tour->Timer1->interval(), 0);
    const QStringList heard = trace();
    // The interval of 0 stops the timer, but these ticks are called by hand, so it is the Stop tag
    // that must keep them from doing anything.
    for (int tick = 0; tick < 3; ++tick)
        tour->Timer1_Timer();
    EXPECT_EQ(tour->step(), 3);
    EXPECT_EQ(trace(), heard);

    tour->Cmd_Click(0); // Continue
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Pause"));
    EXPECT_TRUE(shows(tour->Cmd[0], QStringLiteral("BtnPause_Black")));
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Start"));
    // Going on has a delay of its own, 1000, and leaves the step alone, so the next tick plays the
    // recording that was due when the pause came.
    EXPECT_EQ(tour->Timer1->interval(), 1000);
    tour->Timer1_Timer();
    EXPECT_EQ(tour->step(), 4);
    EXPECT_EQ(trace().last(), QStringLiteral("1_PREFS_3_PASSWORD"));

    tickUntil(tour, script::kLastStep);
    tour->Cmd_Click(0); // Repeat
    EXPECT_EQ(tour->step(), 0);
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Pause"));
    EXPECT_TRUE(shows(tour->Cmd[0], QStringLiteral("BtnPause_Black")));
    for (const QLabel *line : tour->Lab) {
        if (line) {
            EXPECT_EQ(colourOf(line), Instructions::kItemColour) << line->objectName().toStdString();
        }
    }
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Startup"));
    EXPECT_EQ(tour->Timer1->interval(), 10);
    tour->Timer1_Timer();
    EXPECT_EQ(tour->Timer1->interval(), 500);
    // The trace still holds the whole first run, which would hide what the repeated tour plays
    // first.
    clearTrace();
    tour->Timer1_Timer();
    EXPECT_EQ(trace(), QStringList{QStringLiteral("1_INORDERTO")});
    EXPECT_EQ(colourOf(tour->Lab[0]), Instructions::kLitHeadingColour);
}

TEST_F(Tour, APauseTakenWhileAStepRunsHoldsAfterIt)
{
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    tickUntil(tour, 2);
    // The click waited in the queue until the step's event point.
    intro::setPlayObserver([tour](const QString &name) {
        if (name == QLatin1String("1_PREFS_2_NEWUSER"))
            tour->Cmd_Click(0);
    });
    tour->Timer1_Timer();
    // The running step is still counted, going from 2 to 3, but its end must not overwrite the
    // pause with the usual Start tag and interval of 2000.
    EXPECT_EQ(tour->step(), 3);
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Continue"));
    EXPECT_EQ(tour->Timer1->tag(), QStringLiteral("Stop"));
    EXPECT_EQ(tour->Timer1->interval(), 0);
}

TEST_F(Tour, TheHintTellsWhatEachButtonDoesInTheToursLanguage)
{
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        Instructions *tour = load(english ? QStringLiteral("Instructions") : QStringLiteral("Instructions_S"));
        ASSERT_NE(tour, nullptr);
        EXPECT_FALSE(tour->LabMain->isVisible());
        const auto hint = [&](int index) {
            tour->Cmd_MouseMove(index);
            EXPECT_TRUE(tour->LabMain->isVisible());
            return tour->LabMain->text();
        };
        EXPECT_EQ(hint(0), english ? QStringLiteral("Click this button to pause the program.")
                                   : QStringLiteral("Da un clic para pausar el programa."));
        EXPECT_EQ(hint(1), english ? QStringLiteral("Click this button to return to the main menu.")
                                   : QStringLiteral("Da un clic para regresar al menú principal."));
        tour->Cmd_Click(0);
        // The click alone changes the hint that is showing; no further pointer move is needed.
        EXPECT_EQ(tour->LabMain->text(), english ? QStringLiteral("Click this button to continue.")
                                                 : QStringLiteral("Da un clic para continuar."));
        // Moving onto the form itself both hides the hint and empties its text.
        tour->Form_MouseMove();
        EXPECT_FALSE(tour->LabMain->isVisible());
        EXPECT_TRUE(tour->LabMain->text().isEmpty());
        // Takes the tour out of its pause; otherwise the ticks below would do nothing and the last
        // step would not be reached.
        tour->Cmd_Click(0);
        tickUntil(tour, script::kLastStep);
        // The pointer still rests on the button, which now repeats the tour: so does its hint.
        EXPECT_EQ(tour->LabMain->text(), english ? QStringLiteral("Click this button to do it again from the beginning.")
                                                 : QStringLiteral("Da un clic para empezar otra vez desde el principio."));
        EXPECT_EQ(hint(0), english ? QStringLiteral("Click this button to do it again from the beginning.")
                                   : QStringLiteral("Da un clic para empezar otra vez desde el principio."));
        // Removes this tour before the one in the other language is loaded.
        delete tour;
    }
}

TEST_F(Tour, EnterPausesAndGoesOnEscEndsStartingNothing)
{
    installMainStandIn();
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    const auto press = [tour](int key) {
        // sendEvent delivers the key before it returns, so the result can be checked at once.
        // Return and the keypad's Enter are separate key codes and both must work.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(tour, &event);
    };
    press(Qt::Key_Return);
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Continue"));
    press(Qt::Key_Enter);
    EXPECT_EQ(tour->cmdTag(0), QStringLiteral("Pause"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Instructions")));
    EXPECT_TRUE(mainStandInReport(1000).isEmpty());
}

// The window manager's close ends the tour as Esc does, starting nothing: its form goes, and with
// it the program.
TEST_F(Tour, TheWindowManagersCloseEndsAsEscDoes)
{
    installMainStandIn();
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    test::closeFromWindowManager(tour);
    // No event loop runs here, so a deletion put off until later has to be carried out explicitly
    // before the loaded forms are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(forms::loadedForms().isEmpty()) << "with no form loaded the program ends";
    EXPECT_TRUE(mainStandInReport(1000).isEmpty());
}

TEST_F(Tour, CloseStartsTheMainProgramWithTheSwitchboardAndEnds)
{
    installMainStandIn();
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    // Button 1 closes the tour. Unlike Esc, it starts the main program before ending this one.
    tour->Cmd_Click(1);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Instructions")));
    const QJsonObject report = mainStandInReport();
    // "Show Switchboard" must arrive as one argument with its space, not as two.
    EXPECT_EQ(report.value(QStringLiteral("arguments")).toVariant().toStringList(),
              QStringList{QStringLiteral("Show Switchboard")});
    EXPECT_EQ(report.value(QStringLiteral("startupStyle")).toString(), QStringLiteral("NormalFocus"));
}

TEST_F(Tour, CloseWithoutAMainProgramStillEnds)
{
    Instructions *tour = load(QStringLiteral("Instructions"));
    ASSERT_NE(tour, nullptr);
    tour->Cmd_Click(1);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Instructions")));
}
