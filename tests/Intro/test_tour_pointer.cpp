// The tour on a real X server: the pointer's resting place (the left-hand button after each step, and
// only while the tour is the active window), and a window that the task bar leaves out.
#include "instructions.h"
#include "intro_fixture.h"
#include "intro_program.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace kld;

namespace {

class TourPointer : public test::IntroTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        IntroTest::SetUp();
    }
};

} // namespace

TEST_F(TourPointer, RestsOnTheLeftButtonOnlyWhileTheTourIsActive)
{
    auto *tour = dynamic_cast<intro::Instructions *>(intro::Main({QStringLiteral("Instructions")}));
    ASSERT_NE(tour, nullptr);
    tour->Timer1->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tour));
    const QRect button(tour->Cmd[0]->mapToGlobal(QPoint(0, 0)), tour->Cmd[0]->size());

    QCursor::setPos(tour->mapToGlobal(QPoint(500, 300)));
    tour->Timer1_Timer(); // the start: the pointer stays
    QTest::qWait(50);
    EXPECT_EQ(QCursor::pos(), tour->mapToGlobal(QPoint(500, 300)));
    tour->Timer1_Timer(); // the first step
    QTRY_VERIFY_WITH_TIMEOUT(button.contains(QCursor::pos()), 5000);
    EXPECT_TRUE(button.contains(QCursor::pos()));

    // Another program's window is active: the pointer is left where the learner put it.
    QWidget other;
    other.setGeometry(20, 20, 200, 150);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QPoint elsewhere = other.mapToGlobal(QPoint(100, 75));
    QCursor::setPos(elsewhere);
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), elsewhere, 5000);
    tour->Timer1_Timer();
    QTest::qWait(50);
    EXPECT_EQ(QCursor::pos(), elsewhere);
}

// Task bars list normal windows; the tour is a utility window first (the type a window manager takes
// is the first it knows), which they leave out.
TEST_F(TourPointer, TheTourKeepsOutOfTheTaskBar)
{
    auto *tour = dynamic_cast<intro::Instructions *>(intro::Main({QStringLiteral("Instructions")}));
    ASSERT_NE(tour, nullptr);
    tour->Timer1->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tour));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(tour->winId()),
                                          QStringLiteral("_NET_WM_WINDOW_TYPE")});
    ASSERT_TRUE(xprop.waitForFinished(10000));
    const QString type = QString::fromLatin1(xprop.readAllStandardOutput());
    EXPECT_TRUE(type.startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY")))
        << type.toStdString();
}
