// The person order of the test phase: chosen from the second of the clock, never twice the same index.
#include "shared/lessons/person_order.h"

#include <gtest/gtest.h>

using namespace kld::person_order;

namespace {

// Pins the clock to a chosen second, calls ShuffleOrder and reads the index and the order it
// leaves in the state behind shared(). The second gives an index, and an index from 1 to 20
// selects a fixed order. An index equal to the previous one is raised by one and the order stays.
// That state and the clock outlast a test, so SetUp resets the one and TearDown the other.
class PersonOrderTest : public ::testing::Test {
protected:
    void SetUp() override { shared() = {}; }
    void TearDown() override { setClock({}); }

    void callAt(int second)
    {
        setClock([second] { return second; });
        ShuffleOrder();
    }
};

struct SecondCase {
    int second;
    int index;
};

class IndexForSecond : public ::testing::TestWithParam<SecondCase> {};

// The quotient is rounded to the nearest whole number: 22 / 3 = 7.33 gives 7, 23 / 3 = 7.67 gives
// 8. One division is enough for a clock, as 59 gives 20.
TEST_P(IndexForSecond, DividesByThreeUntilBelowTwentyOne)
{
    EXPECT_EQ(indexForSecond(GetParam().second), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Seconds, IndexForSecond,
                         ::testing::Values(SecondCase{0, 0}, SecondCase{1, 1}, SecondCase{20, 20},
                                           SecondCase{21, 7}, SecondCase{22, 7}, SecondCase{23, 8},
                                           SecondCase{45, 15}, SecondCase{58, 19}, SecondCase{59, 20}));

// Index 0 has no order of its own, so the loop starts at 1.
TEST(FixedOrders, AreTwentyPermutations)
{
    for (int index = 1; index <= 20; ++index)
        EXPECT_TRUE(isPermutation(fixedOrder(index))) << index;
    EXPECT_EQ(fixedOrder(2), (Order{3, 5, 1, 2, 4}));
    EXPECT_FALSE(isPermutation(Order{1, 1, 3, 4, 5}));
    EXPECT_FALSE(isPermutation(Order{0, 0, 0, 0, 0}));
}

TEST_F(PersonOrderTest, StartsInPersonOrder)
{
    EXPECT_EQ(shared().PersonOrder, (Order{1, 2, 3, 4, 5}));
    EXPECT_EQ(shared().PersonOrderIndex, 0);
}

TEST_F(PersonOrderTest, SecondFortyFiveAfterIndexThreeChoosesFifteen)
{
    shared().PersonOrderIndex = 3;
    callAt(45);
    EXPECT_EQ(shared().PersonOrderIndex, 15);
    EXPECT_EQ(shared().PersonOrder, (Order{2, 4, 5, 1, 3}));
}

// The second call computes 15 again and moves to 16, yet the order remains that of 15, not
// fixedOrder(16).
TEST_F(PersonOrderTest, SameSecondTwiceMovesTheIndexOnAndKeepsTheOrder)
{
    callAt(45);
    callAt(45);
    EXPECT_EQ(shared().PersonOrderIndex, 16);
    EXPECT_EQ(shared().PersonOrder, (Order{2, 4, 5, 1, 3}));
}

// Index 21 lies past the last fixed order, so it must not be used to look one up.
TEST_F(PersonOrderTest, TwentyAfterTwentyGivesTwentyOne)
{
    shared().PersonOrderIndex = 20;
    shared().PersonOrder = fixedOrder(20);
    callAt(20);
    EXPECT_EQ(shared().PersonOrderIndex, 21);
    EXPECT_EQ(shared().PersonOrder, fixedOrder(20));
}

TEST_F(PersonOrderTest, SecondZeroKeepsTheOrder)
{
    callAt(45);
    callAt(0);
    EXPECT_EQ(shared().PersonOrderIndex, 0);
    EXPECT_EQ(shared().PersonOrder, fixedOrder(15));
}

// The starting index is 0 and second 0 gives 0 again, so this counts as a repeat and becomes 1,
// still without taking fixedOrder(1).
TEST_F(PersonOrderTest, FirstCallAtSecondZeroKeepsTheStartingOrder)
{
    callAt(0);
    EXPECT_EQ(shared().PersonOrderIndex, 1);
    EXPECT_EQ(shared().PersonOrder, (Order{1, 2, 3, 4, 5}));
}

TEST_F(PersonOrderTest, EachIndexGivesItsOrder)
{
    for (int second = 1; second <= 20; ++second) {
        // Seconds 1 to 20 are their own index, and none equals 0, so the rule for repeats cannot
        // interfere.
        shared().PersonOrderIndex = 0;
        callAt(second);
        EXPECT_EQ(shared().PersonOrder, fixedOrder(second)) << second;
    }
}

// The second is unknown here, so only the range and the form of the result can be checked.
TEST_F(PersonOrderTest, RealClockGivesAnOrder)
{
    setClock({});
    ShuffleOrder();
    EXPECT_TRUE(isPermutation(shared().PersonOrder));
    EXPECT_GE(shared().PersonOrderIndex, 0);
    EXPECT_LE(shared().PersonOrderIndex, 21);
}

} // namespace
