// The pointer really moves on an X server (the tests run under Xvfb).
#include "shared_state.h"
#include "support/course_fixture.h"
#include "system_services.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kld;

TEST(Pointer, MovesOntoTheTargetOfAShownForm)
{
    // Other platform plugins, such as offscreen, have no X pointer to move, so the test ends here
    // for them.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QWidget form;
    form.resize(600, 400);
    auto *target = new QLabel(QStringLiteral("name"), &form);
    target->setObjectName(QStringLiteral("UserName"));
    target->setGeometry(100, 50, 200, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Number 6 leads to the label UserName, whose middle is (100, 20) in its 200 by 40 area.
    // Number 12 leads to the middle of the 600 by 400 form.
    MovePointerTo(&form, 6);
    const QPoint expected = target->mapToGlobal(QPoint(100, 20));
    // The move may reach the X server late, so the position is polled for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), expected, 5000);
    EXPECT_EQ(QCursor::pos(), expected);

    MovePointerTo(&form, 12);
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), form.mapToGlobal(QPoint(300, 200)), 5000);
    EXPECT_EQ(QCursor::pos(), form.mapToGlobal(QPoint(300, 200)));
}
