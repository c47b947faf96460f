// Steps of a form: closing and unloading deferred while a step runs, exclusive steps, the yield,
// loading a loaded form, and the end of the program.
#include "platform/captions.h"
#include "platform/wait.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kld;
using namespace kld::forms;

namespace {

// Drives small self-registering widgets through Step objects held on the stack, and checks when a
// form that was asked to close, unload or delete really goes. In the deletion tests the request is
// made while a Step is in scope, runDeferredDeletes shows that the form survives, and the same
// call after the scope shows that it is gone. A QPointer is the witness, since it turns null when
// its widget is destroyed. Loaded forms, captions and the ended state belong to the whole process,
// so the fixture clears up after each test.
class LessonForm : public QWidget {
public:
    explicit LessonForm(const QString &name = QStringLiteral("Practice"))
    {
        setObjectName(name);
        platform::setFormCaption(this, QStringLiteral("KLDC_") + name);
        // A close that goes through then deletes the widget by a deferred delete, which is what
        // lets the tests see a finished close as a null QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        registerForm(this);
        button = new QPushButton(this);
        // Showing creates the native window. Without it windowHandle() would be null where the
        // window manager's close is sent, and the visibility checks would mean nothing.
        show();
    }
    QPushButton *button;
};

// A test body does not return to an event loop, so a deleteLater() would stay pending. Naming the
// event type delivers these deletes explicitly, and the null receiver means for every object.
void runDeferredDeletes()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Steps : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        runDeferredDeletes();
        // The ended state outlives the form that saw it. Left set by one test, it would tell the
        // steps of the next test to stop.
        resetProgramEnded();
    }
};

} // namespace

TEST_F(Steps, ACloseAskedForDuringAStepTakesEffectAfterTheOutermostStep)
{
    const struct {
        const char *how;
        std::function<void(QWidget *)> close;
    } ways[] = {
        {"its own close()", [](QWidget *form) { form->close(); }},
        {"the window manager", [](QWidget *form) {
             // Sent to the QWindow, as the platform does it, so the close reaches the widget
             // without the program calling QWidget::close().
             QCloseEvent close;
             QApplication::sendEvent(form->windowHandle(), &close);
         }},
        {"a queued click", [](QWidget *form) {
             // Only queued here: the close itself runs inside the letEventsRun() call that
             // follows, so this way also covers a request that arrives during the yield.
             QMetaObject::invokeMethod(form, [form] { form->close(); }, Qt::QueuedConnection);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // Every way needs its own form, because each pass ends with the form deleted.
        QPointer<QWidget> form = new LessonForm;
        {
            const Step outer(form);
            {
                const Step inner(form);
                way.close(form);
                EXPECT_FALSE(letEventsRun(form)) << "the step learns that it should stop";
                EXPECT_TRUE(inner.shouldStop());
                runDeferredDeletes();
                ASSERT_FALSE(form.isNull());
                EXPECT_TRUE(form->isVisible());
            }
            // The inner Step has ended but the outer one still runs. A close carried out at this
            // point would have posted its delete, and this call would destroy the form under the
            // outer step.
            runDeferredDeletes();
            ASSERT_FALSE(form.isNull()) << "an inner step's end is not the outermost";
            EXPECT_TRUE(outer.shouldStop());
        }
        // With the outer Step gone the held close goes through and posts the delete, which is
        // delivered here.
        runDeferredDeletes();
        EXPECT_TRUE(form.isNull());
    }
}

// Unloading has two halves. The form's visibility, its place among the loaded forms and its
// caption go at once, while the object stays alive until the step that uses it has ended.
TEST_F(Steps, UnloadingWithdrawsTheFormAtOnceAndDeletesItAfterTheStep)
{
    QPointer<QWidget> form = new LessonForm(QStringLiteral("Test"));
    ASSERT_TRUE(platform::captionExists(QStringLiteral("KLDC_Test")));
    {
        const Step step(form);
        unloadForm(form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(isFormLoaded(QStringLiteral("Test")));
        EXPECT_EQ(loadedForm(QStringLiteral("Test")), nullptr);
        EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDC_Test")));
        // Code of the running step may still set a caption after the unload. It must not bring the
        // form back into view of those who look for captions.
        platform::setFormCaption(form, QStringLiteral("KLDC_Again"));
        EXPECT_FALSE(platform::captionExists(QStringLiteral("KLDC_Again"))) << "an unloaded form publishes nothing";
        EXPECT_TRUE(step.shouldStop());
        EXPECT_FALSE(letEventsRun(form));
        runDeferredDeletes();
        EXPECT_FALSE(form.isNull()) << "the running step still uses it";
    }
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull());

    // With no step running there is nothing to wait for except the deferred delete itself.
    QPointer<QWidget> idle = new LessonForm(QStringLiteral("Menu"));
    unloadForm(idle);
    EXPECT_FALSE(isFormLoaded(QStringLiteral("Menu")));
    runDeferredDeletes();
    EXPECT_TRUE(idle.isNull());
}

TEST_F(Steps, ADeleteLaterDuringAStepWaitsForTheStep)
{
    QPointer<QWidget> form = new LessonForm;
    {
        const Step step(form);
        // Here neither close() nor unloadForm() is involved, so the delete event itself has to be
        // held back. It must not get lost either: the call after the scope still has to destroy
        // the form.
        form->deleteLater();
        runDeferredDeletes();
        EXPECT_FALSE(form.isNull());
    }
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Steps, LoadingALoadedFormReturnsIt)
{
    auto *menu = loadForm<LessonForm>(QStringLiteral("Menu"), QStringLiteral("Menu"));
    EXPECT_EQ(loadForm<LessonForm>(QStringLiteral("Menu"), QStringLiteral("Menu")), menu);
    EXPECT_TRUE(isFormLoaded(QStringLiteral("Menu")));
    unloadForm(menu);
    auto *fresh = loadForm<LessonForm>(QStringLiteral("Menu"), QStringLiteral("Menu"));
    // After the unload, menu serves only for comparing addresses and is not dereferenced.
    EXPECT_NE(fresh, menu);
    EXPECT_EQ(loadedForm(QStringLiteral("Menu")), fresh);
}

TEST_F(Steps, TheProgramRunsOnWhenAHandlerUnloadsItsFormAndLoadsTheNext)
{
    // Runs the handler inside a loop and tells by the exit code how the loop ended: 7 when it was
    // still running after 500 ms, 0 when the program's end stopped it first.
    const auto runLoop = [](const std::function<void()> &handler) {
        QEventLoop loop;   // stands in for the program's event loop
        QTimer::singleShot(0, handler);
        // The loop is the timer's context object, so when the loop ends early the pending callback
        // goes with it and cannot touch a destroyed loop.
        QTimer::singleShot(500, &loop, [&loop] { loop.exit(7); });
        return loop.exec();
    };
    auto *test = new LessonForm(QStringLiteral("Test"));
    EXPECT_EQ(runLoop([test] {
                  // For a moment no form is loaded. The program must not end in that gap, because
                  // the same handler loads the next form before it returns.
                  unloadForm(test);
                  new LessonForm(QStringLiteral("Menu"));
              }),
              7);
    EXPECT_TRUE(isFormLoaded(QStringLiteral("Menu")));
    EXPECT_EQ(runLoop([] { unloadForm(loadedForm(QStringLiteral("Menu"))); }), 0) << "no form is left: the program ends";
}

TEST_F(Steps, ASecondClickIntoAnExclusiveStepStartsNothing)
{
    auto *form = new LessonForm;
    int started = 0;
    int refused = 0;
    // The click handler queues a second click and lets events run, as a learner clicking twice
    // while the first click's work waits.
    QObject::connect(form->button, &QPushButton::clicked, form, [&] {
        const Step step(form, "Next");
        if (!step.started()) {
            ++refused;
            return;
        }
        ++started;
        // This click is delivered by letEventsRun() below, while the first Step still holds
        // "Next". The handler is thus entered a second time, is refused and returns before it
        // queues another click, which gives one start and one refusal.
        QMetaObject::invokeMethod(form->button, [form] { form->button->click(); }, Qt::QueuedConnection);
        const Step other(form, "Listen");
        EXPECT_TRUE(other.started()) << "another step of the form is not refused";
        EXPECT_TRUE(letEventsRun(form));
    });
    form->button->click();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(refused, 1);

    auto *second = new LessonForm(QStringLiteral("Test"));
    // The handler's steps ended when it returned, so "Next" is free on the first form again.
    // Holding it here shows that the same key on another form is not blocked.
    const Step onFirst(form, "Next");
    const Step onSecond(second, "Next");
    EXPECT_TRUE(onSecond.started()) << "the key is the form's own";
}

TEST_F(Steps, QueuedInputRunsAtAYieldWhileTheCloseWaits)
{
    QPointer<LessonForm> form = new LessonForm;
    int clicks = 0;
    QObject::connect(form->button, &QPushButton::clicked, [&clicks] { ++clicks; });
    {
        const Step step(form);
        QMetaObject::invokeMethod(form->button, [&form] { form->button->click(); }, Qt::QueuedConnection);
        // Queued behind the click, so one yield delivers both: the click counts at once, the close
        // is only noted and the form stays visible until the step ends.
        QMetaObject::invokeMethod(form, [&form] { form->close(); }, Qt::QueuedConnection);
        EXPECT_FALSE(letEventsRun(form));
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(form->isVisible());
    }
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST_F(Steps, EndingTheProgramStopsTheStepAndCutsItsWaitShort)
{
    QPointer<QWidget> form = new LessonForm(QStringLiteral("Conversation"));
    {
        const Step step(form);
        // Fires while the wait below is running, so the wait has to let events run for the end to
        // arrive at all.
        QTimer::singleShot(100, [] { endProgram(); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(platform::waitUntilCaption(QStringLiteral("KLDNeverThere"), {60000}));
        // Nothing publishes that caption, so an uninterrupted wait would use its whole limit of
        // 60000. Half of that leaves room for a slow computer and still proves the wait was cut
        // short.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_TRUE(step.shouldStop());
        EXPECT_FALSE(letEventsRun(form));
        // The end of the program empties the list of loaded forms at once, but the object stays
        // until the running step is over.
        EXPECT_TRUE(loadedForms().isEmpty());
        EXPECT_FALSE(form.isNull());
    }
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}
