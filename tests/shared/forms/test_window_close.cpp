// A close from the window manager runs the form's own way out; a close by the program's own code is
// left as it is.
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"
#include "support/window_manager.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kld;

namespace {

QWidget *newForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("Form"));
    forms::registerForm(form);
    form->show();
    return form;
}

TEST(WindowClose, TheWindowManagersCloseRunsTheFormsWayOutAndItsOwnCloseStaysAClose)
{
    QPointer<QWidget> form = newForm();
    int left = 0;
    forms::leaveOnWindowClose(form, [&left] { ++left; });
    test::closeFromWindowManager(form);
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(form->isVisible()) << "the way out decides what becomes of the form";

    // During a step the way out still comes, from the event loop, as a click would.
    {
        const forms::Step running(form);
        test::closeFromWindowManager(form);
        EXPECT_EQ(left, 2);
    }
    EXPECT_TRUE(form->isVisible());

    form->close();
    EXPECT_EQ(left, 2);
    EXPECT_FALSE(form->isVisible());
    forms::unloadForm(form);
}

TEST(WindowClose, AFormWithoutAWayOutOfItsOwnStaysShown)
{
    QPointer<QWidget> form = newForm();
    forms::leaveOnWindowClose(form, {});
    test::closeFromWindowManager(form);
    EXPECT_TRUE(form->isVisible());
    forms::unloadForm(form);
}

} // namespace
