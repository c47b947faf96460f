// The start routine's command line and the narration spoken while the logon screen waits.
#include "instructions.h"
#include "intro_fixture.h"
#include "intro_form.h"
#include "intro_program.h"
#include "platform/captions.h"
#include "shared/forms/loaded_forms.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kld;
using intro::Instructions;
using intro::Intro;

namespace {

// Loads the forms in the test's own process through intro::Main and drives the narration by
// calling Timer1_Timer by hand. The first tick plays the chime, and the second speaks part after
// part while the caption KLD_Logon stands. If all parts were spoken, a third tick ends the
// program; if the caption is gone, the second tick ends it itself. The trace and the program-ended
// flag outlast a form, so a test that loads several forms resets them between rounds.
class Narration : public test::IntroTest {
protected:
    Intro *load(const QStringList &arguments)
    {
        // The cast gives null both when no form was loaded and when the form is the tour, so
        // callers must check the result.
        auto *form = dynamic_cast<Intro *>(intro::Main(arguments));
        if (form)
            form->Timer1->setEnabled(false); // the test drives the ticks
        return form;
    }
};

// The sixteen parts, each followed by the pause.
QStringList narration(const QString &prefix, int parts = 16)
{
    // The chime is left out here and callers put S0 in front. With prefix S and 3 parts the list
    // is S1, $150MS, S2, $150MS, S3, $150MS.
    QStringList names;
    for (int n = 1; n <= parts; ++n)
        names << prefix + QString::number(n) << QStringLiteral("$150MS");
    return names;
}

} // namespace

TEST_F(Narration, TheCommandLineChoosesTheFormAndItsLanguage)
{
    enum class Form { None, Tour, Narration };
    // The arguments count as one text joined by spaces, and case matters. Only an exact
    // "Instructions", "Instructions_S" or "Intro" gets its own form; any other text that is not
    // empty, such as "Instructions x", gives the Spanish narration.
    const struct {
        QStringList arguments;
        Form form;
        bool english;
    } cases[] = {
        {{}, Form::None, false},
        {{QString()}, Form::None, false},
        {{QStringLiteral("Instructions")}, Form::Tour, true},
        {{QStringLiteral("Instructions_S")}, Form::Tour, false},
        {{QStringLiteral("Intro")}, Form::Narration, true},
        {{QStringLiteral("intro")}, Form::Narration, false},
        {{QStringLiteral("instructions")}, Form::Narration, false},
        {{QStringLiteral("Instructions"), QStringLiteral("x")}, Form::Narration, false},
        {{QStringLiteral("Intro"), QString()}, Form::Narration, false}, // "Intro " is not "Intro"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        QWidget *form = intro::Main(c.arguments);
        switch (c.form) {
        case Form::None:
            EXPECT_EQ(form, nullptr);
            EXPECT_TRUE(forms::loadedForms().isEmpty());
            break;
        case Form::Tour: {
            auto *tour = dynamic_cast<Instructions *>(form);
            ASSERT_NE(tour, nullptr);
            EXPECT_EQ(tour->isEnglish(), c.english);
            break;
        }
        case Form::Narration: {
            auto *narration = dynamic_cast<Intro *>(form);
            ASSERT_NE(narration, nullptr);
            EXPECT_EQ(narration->isEnglish(), c.english);
            EXPECT_FALSE(narration->isVisible()); // loaded, never shown
            break;
        }
        }
        if (form) {
            // The tour and the narration share this caption, and it stands even though the
            // narration is never visible.
            EXPECT_TRUE(platform::captionExists(QStringLiteral("Intro")));
        }
        // Deleted in each round so that this form cannot satisfy the caption check of the next
        // one; deleting null does nothing.
        delete form;
    }
    // Loading a form plays nothing; sound begins only with the ticks.
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(Narration, SpeaksEveryPartWhileTheLogonScreenWaitsThenEnds)
{
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "Intro" : "intro");
        clearTrace();
        // The first round ends the program, and a flag left set would fail the check in the second
        // round that it is still running.
        forms::resetProgramEnded();
        const platform::ScopedCaption logon(QStringLiteral("KLD_Logon"));
        Intro *form = load({english ? QStringLiteral("Intro") : QStringLiteral("intro")});
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Timer1->interval(), 10);

        form->Timer1_Timer();
        EXPECT_EQ(trace(), QStringList{QStringLiteral("S0")});
        EXPECT_EQ(form->Timer1->interval(), 2000);

        // This single tick speaks all sixteen parts with their pauses, 32 trace entries, before it
        // returns.
        form->Timer1_Timer();
        EXPECT_EQ(trace(), QStringList{QStringLiteral("S0")} + narration(english ? QStringLiteral("S") : QStringLiteral("S_S")));
        EXPECT_EQ(form->Timer1->tag(), QStringLiteral("End"));
        EXPECT_EQ(form->Timer1->interval(), 100);
        EXPECT_FALSE(forms::programEnded());

        form->Timer1_Timer();
        EXPECT_TRUE(forms::programEnded());
        EXPECT_FALSE(forms::isFormLoaded(QStringLiteral("Intro")));
        // The form is off the loaded list by now, but the object is still there for the test to
        // delete.
        delete form;
    }
}

TEST_F(Narration, StopsAtTheNextPartOnceTheLogonScreenIsGone)
{
    // The learner logs on while the third part plays.
    std::optional<platform::ScopedCaption> logon(std::in_place, QStringLiteral("KLD_Logon"));
    // The observer runs inside the tick, while S3 plays. That part still gets its pause, and S4 is
    // not begun because the caption is gone by then, which leaves S0 and six more entries.
    intro::setPlayObserver([&logon](const QString &name) {
        if (name == QLatin1String("S3"))
            logon.reset();
    });
    Intro *form = load({QStringLiteral("Intro")});
    ASSERT_NE(form, nullptr);
    form->Timer1_Timer();
    form->Timer1_Timer();
    EXPECT_EQ(trace(), QStringList{QStringLiteral("S0")} + narration(QStringLiteral("S"), 3));
    // No third tick is needed: the narration that was cut short ends the program in the same tick.
    EXPECT_TRUE(forms::programEnded());
}

TEST_F(Narration, WithoutALogonScreenOnlyTheChimeIsHeard)
{
    Intro *form = load({QStringLiteral("Intro")});
    ASSERT_NE(form, nullptr);
    form->Timer1_Timer();
    EXPECT_FALSE(forms::programEnded());
    // The caption is first looked for here, after the chime; finding none, the tick ends the
    // program without speaking.
    form->Timer1_Timer();
    EXPECT_EQ(trace(), QStringList{QStringLiteral("S0")});
    EXPECT_TRUE(forms::programEnded());
}
