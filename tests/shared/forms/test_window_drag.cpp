// Moving a borderless form by its background: only while the left button pressed there is held.
#include "shared/forms/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using kld::forms::WindowDrag;

namespace {

// A form moved by its background, as the drill and the conversation forms are.
class DraggedForm : public QWidget {
public:
    DraggedForm() : QWidget(nullptr, Qt::FramelessWindowHint), drag(new WindowDrag(this))
    {
        setMouseTracking(true);
        resize(300, 200);
    }
    WindowDrag *drag;

protected:
    void mousePressEvent(QMouseEvent *event) override { drag->begin(event); }
};

} // namespace

TEST(WindowDrag, TheFormFollowsThePointerOnlyWhileTheButtonPressedOnItIsHeld)
{
    DraggedForm form;
    form.move(100, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWindow *window = form.windowHandle();
    const QPoint start = form.pos();

    // A quick click, as a touchpad tap: pressed and released at once, nothing goes on.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(form.drag->dragging());
    // Then the course puts the pointer somewhere: no button is held, no window moves.
    QTest::mouseMove(window, QPoint(250, 180));
    QTest::mouseMove(window, QPoint(10, 10));
    EXPECT_EQ(form.pos(), start);

    // A drag: the form follows the pointer while the button is held...
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(form.drag->dragging());
    QTest::mouseMove(window, QPoint(80, 70));
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    // ...and stops with the release.
    const QPoint dropped = form.pos();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(form.drag->dragging());
    QTest::mouseMove(window, QPoint(200, 150));
    EXPECT_EQ(form.pos(), dropped);

    // A right press moves nothing.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(form.drag->dragging());
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
}
