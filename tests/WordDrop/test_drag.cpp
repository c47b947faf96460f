// Dragging a word onto the picture with the mouse, as a learner does, through the window's events.
#include "word_drop_fixture.h"

#include "picture_box.h"
#include "word_drag.h"
#include "word_drop_state.h"

#include "platform/form_timer.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kld;
using worddrop::WordDrop;

namespace {

class WordDropDragging : public test::WordDropTest {
protected:
    WordDrop *game = nullptr;

    void SetUp() override
    {
        WordDropTest::SetUp();
        game = playLevel(1, 1);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    }

    QPoint centreOf(const QWidget *control) const { return control->geometry().center(); }

    // Mouse buttons as the window system gives them: to the control under the pointer.
    QWidget *under(QPoint point) const
    {
        QWidget *control = game->childAt(point);
        return control ? control : game;
    }
    void press(QPoint point)
    {
        QWidget *control = under(point);
        QTest::mousePress(control, Qt::LeftButton, {}, control->mapFrom(game, point));
    }
    void release(QPoint point)
    {
        QWidget *control = under(point);
        QTest::mouseRelease(control, Qt::LeftButton, {}, control->mapFrom(game, point));
    }

    // The copy of the dragged word, when one is on the form.
    QWidget *copy() const
    {
        for (QWidget *child : game->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->objectName().size() && child != game->Pic)
                return child;
        }
        return nullptr;
    }

    // Moves the pointer in steps from one point of the form to another; for each step whether the
    // picture was lit and whether the pointer was over it.
    std::vector<std::pair<bool, bool>> moveAlong(QPoint from, QPoint to, int steps)
    {
        std::vector<std::pair<bool, bool>> lights;
        for (int i = 1; i <= steps; ++i) {
            const QPoint point = from + (to - from) * i / steps;
            QTest::mouseMove(game, point);
            lights.emplace_back(game->Pic->isLit(), game->Pic->geometry().contains(point));
        }
        return lights;
    }
};

TEST_F(WordDropDragging, AWordCarriedAcrossOtherWordsOntoThePictureIsDropped)
{
    const int right = rightLabel(game);
    const int other = right == 1 ? 2 : 1;
    QLabel *label = game->LabSource[right];
    const QString word = label->text();
    const QString armed = game->LabMain->text();
    clearSoundTrace();
    const size_t started = launches().size();

    const QPoint start = centreOf(label);
    press(start);
    QWidget *chip = copy();
    ASSERT_NE(chip, nullptr);
    EXPECT_LT(label->palette().color(QPalette::WindowText).alpha(), 255); // dimmed, still there
    EXPECT_TRUE(label->isVisible());
    const QPoint grab = start - chip->pos();

    auto lights = moveAlong(start, centreOf(game->LabSource[other]), 10);
    const auto rest = moveAlong(centreOf(game->LabSource[other]), centreOf(game->Pic), 10);
    lights.insert(lights.end(), rest.begin(), rest.end());
    ASSERT_EQ(lights.size(), 20u);
    bool litOnce = false;
    for (const auto &[lit, over] : lights) {
        EXPECT_EQ(lit, over);
        litOnce = litOnce || lit;
    }
    EXPECT_TRUE(litOnce);
    // The copy follows the pointer at the grab point; the same copy all the way.
    EXPECT_EQ(copy(), chip);
    EXPECT_EQ(chip->pos() + grab, centreOf(game->Pic));
    // Nothing was said on the way, and the selection stands.
    EXPECT_TRUE(soundTrace().isEmpty());
    EXPECT_EQ(launches().size(), started);
    EXPECT_EQ(game->LabMain->text(), armed);

    release(centreOf(game->Pic));
    EXPECT_EQ(copy(), nullptr);
    EXPECT_FALSE(game->Pic->isLit());
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("WordDropped"));
    tick(game);
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("2"));
    // The next word gives every label its colour back.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(game->LabSource[i]->palette().color(QPalette::WindowText).alpha(), 255);
    EXPECT_NE(game->EnglishWords[2], word);
}

TEST_F(WordDropDragging, AReleaseOffThePictureOrAClickOnAWordDoesNothing)
{
    const int right = rightLabel(game);
    QLabel *label = game->LabSource[right];
    const QPoint bare(game->width() / 2, game->height() - 40);
    clearSoundTrace();

    press(centreOf(label));
    moveAlong(centreOf(label), bare, 20);
    release(bare);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText).alpha(), 255);

    press(centreOf(label));
    release(centreOf(label));
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(game->Timer1->interval(), 0);
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("1"));
    EXPECT_TRUE(soundTrace().isEmpty());
}

// A drag started in the moment after a right drop, before the words are shuffled for the next word,
// ends with the shuffle: the label under it may hold another word by then, so its release drops
// nothing and counts no mistake. The word is then dragged again from where it now stands.
TEST_F(WordDropDragging, ADragOpenWhenTheWordsAreShuffledEndsWithoutADrop)
{
    QLabel *first = game->LabSource[rightLabel(game)];
    press(centreOf(first));
    moveAlong(centreOf(first), centreOf(game->Pic), 10);
    release(centreOf(game->Pic));
    ASSERT_EQ(game->Timer1->tag(), QStringLiteral("WordDropped"));

    // The next word is taken at once from where it stands now.
    const auto &words = worddrop::state().EnglishStudied ? game->EnglishWords : game->OtherWords;
    int early = 0;
    for (int i = 1; i <= 10; ++i) {
        if (game->LabSource[i]->text() == words[2])
            early = i;
    }
    ASSERT_NE(early, 0);
    press(centreOf(game->LabSource[early]));
    ASSERT_NE(copy(), nullptr);
    tick(game);   // the next word: the words are shuffled
    ASSERT_EQ(game->SortOrder->text(), QStringLiteral("2"));
    EXPECT_EQ(copy(), nullptr) << "the open drag ends with the shuffle";
    clearSoundTrace();
    moveAlong(centreOf(game->LabSource[early]), centreOf(game->Pic), 10);
    release(centreOf(game->Pic));
    EXPECT_EQ(worddrop::state().MistakeCount, 0);
    EXPECT_TRUE(soundTrace().isEmpty()) << soundTrace().join(u' ').toStdString();
    EXPECT_EQ(game->Timer1->interval(), 0);
    EXPECT_EQ(game->SortOrder->text(), QStringLiteral("2"));

    QLabel *second = game->LabSource[rightLabel(game)];
    press(centreOf(second));
    moveAlong(centreOf(second), centreOf(game->Pic), 10);
    release(centreOf(game->Pic));
    EXPECT_EQ(game->Timer1->tag(), QStringLiteral("WordDropped"));
    EXPECT_EQ(worddrop::state().MistakeCount, 0);
}

} // namespace
