// Forms larger than the screen are scaled down as a whole; a box can be kept above other windows.
// The offscreen platform's screen is 800 x 600 pixels.
#include "platform/widgets/screen.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace kld::platform;

TEST(ScreenFit, FactorFitsTheFormIntoTheAvailableArea)
{
    const struct {
        QSize available;
        QSize form;
        double factor;
    } cases[] = {
        {{800, 600}, {1008, 680}, 0.793},   // the logon on the smallest screen
        {{800, 570}, {1008, 680}, 0.793},   // with a panel the width still decides
        {{1024, 600}, {1008, 680}, 0.882},  // a wide, low screen: the height decides
        {{1280, 1024}, {1008, 680}, 1.0},
        {{1024, 768}, {1008, 680}, 1.0},
        {{1280, 1024}, {1320, 739}, 0.969}, // the drill form is wider than the logon
        {{1008, 680}, {1008, 680}, 1.0},    // exactly the size: as designed
        {{}, {1008, 680}, 1.0},             // no screen known: left alone
    };
    for (const auto &c : cases) {
        const double factor = screenFitFactor(c.available, c.form);
        EXPECT_NEAR(factor, c.factor, 1e-9) << c.available.width() << "x" << c.available.height();
        if (factor < 1.0) {
            EXPECT_LE(c.form.width() * factor, c.available.width());
            EXPECT_LE(c.form.height() * factor, c.available.height());
        }
    }
}

namespace {

class FittedForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        qApp->installEventFilter(&m_fit);
        available = QGuiApplication::primaryScreen()->availableGeometry();
    }

    ScreenFit m_fit;
    QRect available;
};

// A form laid out in fixed pixels, as the course's forms are.
struct DesignedForm {
    explicit DesignedForm(QSize size)
    {
        form = std::make_unique<QWidget>();
        form->setFixedSize(size);
        text = new QLabel(QStringLiteral("Nombre"), form.get());
        text->setGeometry(600, 400, 300, 100);
        QFont large(QStringLiteral("Carlito"));
        large.setPointSizeF(20);
        text->setFont(large);
        picture = new QLabel(form.get());
        picture->setGeometry(0, 0, 200, 100);
        QPixmap pixels(100, 50);
        pixels.fill(Qt::red);
        picture->setPixmap(pixels);
        background = new QLabel(form.get());
        background->setScaledContents(true);
        background->setGeometry(form->rect());
        frame = new QFrame(form.get());
        frame->setGeometry(100, 500, 400, 100);
        inFrame = new QLabel(QStringLiteral("OK"), frame);
        inFrame->setGeometry(200, 40, 100, 40);
        list = new QComboBox(form.get());
        list->setGeometry(460, 312, 240, 28);
        list->addItem(QStringLiteral("Ana Ruiz"));
        auto *panel = new QWidget(form.get());
        panel->setGeometry(700, 0, 300, 200);
        auto *layout = new QVBoxLayout(panel);
        laidOut = new QLabel(QStringLiteral("laid out"), panel);
        layout->addWidget(laidOut);
    }

    std::unique_ptr<QWidget> form;
    QLabel *text;
    QLabel *picture;
    QLabel *background;
    QFrame *frame;
    QLabel *inFrame;
    QComboBox *list;
    QLabel *laidOut;
};

QRect scaled(const QRect &r, double f)
{
    return QRect(QPoint(qRound(r.left() * f), qRound(r.top() * f)),
                 QPoint(qRound((r.left() + r.width()) * f) - 1, qRound((r.top() + r.height()) * f) - 1));
}

} // namespace

TEST_F(FittedForms, ALargerFormIsScaledDownAsAWholeAndCentred)
{
    DesignedForm designed({1008, 680});
    const qreal textPoints = designed.text->font().pointSizeF();
    const qreal laidOutPoints = designed.laidOut->font().pointSizeF();
    designed.form->show();

    const double f = formScale(designed.text);
    ASSERT_LT(f, 1.0);
    EXPECT_GT(f, 0.75);   // no smaller than the screen needs
    EXPECT_TRUE(available.contains(designed.form->frameGeometry())) << "cut off by the screen";
    EXPECT_EQ(designed.form->size(), QSize(qRound(1008 * f), qRound(680 * f)));
    EXPECT_LE((designed.form->frameGeometry().center() - available.center()).manhattanLength(), 1);

    EXPECT_EQ(designed.text->geometry(), scaled({600, 400, 300, 100}, f));
    EXPECT_NEAR(designed.text->font().pointSizeF(), textPoints * f, 0.01);
    EXPECT_EQ(designed.inFrame->geometry(), scaled({200, 40, 100, 40}, f));   // inside the frame too
    EXPECT_EQ(designed.list->geometry(), scaled({460, 312, 240, 28}, f));
    EXPECT_NEAR(designed.laidOut->font().pointSizeF(), laidOutPoints * f, 0.01);   // fonts pass down
    EXPECT_EQ(designed.picture->pixmap().size(), QSize(qRound(100 * f), qRound(50 * f)));
    EXPECT_EQ(designed.background->geometry(), designed.form->rect());   // the stretched picture follows
    // A control placed again once the form is shown lands where the fit put it.
    EXPECT_EQ(onForm(designed.text, QRect(600, 400, 300, 100)), designed.text->geometry());
    EXPECT_EQ(onForm(designed.inFrame, 60), qRound(60 * f));

    // Shown again (after the drill, say): scaled once only.
    designed.form->hide();
    designed.form->show();
    EXPECT_EQ(designed.text->geometry(), scaled({600, 400, 300, 100}, f));
    EXPECT_NEAR(designed.text->font().pointSizeF(), textPoints * f, 0.01);
}

TEST_F(FittedForms, AFormThatFitsIsLeftAsDesigned)
{
    DesignedForm designed({available.width() - 10, available.height() - 10});
    const qreal textPoints = designed.text->font().pointSizeF();
    designed.form->show();
    EXPECT_EQ(designed.form->size(), QSize(available.width() - 10, available.height() - 10));
    EXPECT_EQ(designed.text->geometry(), QRect(600, 400, 300, 100));
    EXPECT_EQ(designed.text->font().pointSizeF(), textPoints);
    EXPECT_EQ(formScale(designed.text), 1.0);
    EXPECT_EQ(onForm(designed.text, QRect(600, 400, 300, 100)), QRect(600, 400, 300, 100));
    EXPECT_EQ(onForm(designed.text, 60), 60);
}

TEST(WindowsAboveOthers, WindowsShownMeanwhileStayAboveOthers)
{
    auto above = std::make_unique<WindowsAboveOthers>();
    QWidget box;
    box.show();
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_TRUE(box.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    above.reset();
    QWidget after;
    after.show();
    EXPECT_FALSE(after.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}
