/*
 * Picks the order of five persons from the clock: ShuffleOrder() turns the current second into an
 * index, compares it with the one kept in the shared state, and copies a fixed order there when
 * the index is new and within the table.
 */
#include "person_order.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace kld::person_order {

namespace {

constexpr std::array<Order, 20> kOrders{{
    {5, 4, 3, 2, 1}, {3, 5, 1, 2, 4}, {2, 4, 1, 3, 5}, {5, 3, 1, 4, 2}, {1, 5, 2, 3, 4},
    {1, 4, 2, 5, 3}, {4, 2, 3, 5, 1}, {3, 5, 2, 4, 1}, {1, 3, 5, 2, 4}, {4, 1, 3, 5, 2},
    {1, 2, 3, 4, 5}, {4, 5, 1, 2, 3}, {5, 2, 3, 1, 4}, {5, 4, 2, 1, 3}, {2, 4, 5, 1, 3},
    {2, 4, 1, 5, 3}, {2, 1, 5, 4, 3}, {3, 1, 5, 4, 2}, {1, 3, 4, 5, 2}, {2, 3, 1, 5, 4},
}};

Clock &clock()
{
    static Clock installed;
    return installed;
}

int currentSecond()
{
    return clock() ? clock()() : QTime::currentTime().second();
}

} // namespace

State &shared()
{
    static State state;
    return state;
}

void setClock(Clock c)
{
    clock() = std::move(c);
}

int indexForSecond(int second)
{
    // 58 becomes 19 and 59 becomes 20 in one pass; 21 becomes 7.
    int s = second;
    while (s >= 21)
        s = static_cast<int>(std::lround(s / 3.0));
    return s;
}

const Order &fixedOrder(int index)
{
    // Index 0 wraps to a huge value, so at() throws for it just as for 21.
    return kOrders.at(static_cast<size_t>(index - 1));
}

bool isPermutation(const Order &order)
{
    Order sorted = order;
    std::sort(sorted.begin(), sorted.end());
    return sorted == Order{1, 2, 3, 4, 5};
}

void ShuffleOrder()
{
    State &state = shared();
    const int s = indexForSecond(currentSecond());
    const int previous = state.PersonOrderIndex;
    state.PersonOrderIndex = s;
    // Second 7 twice leaves index 8 with order 7 kept; a third 7 then differs from 8 and loads
    // order 7 again. Second 20 twice leaves index 21, one past the table.
    if (s == previous) {
        state.PersonOrderIndex = s + 1;
        return;
    }
    if (s >= 1 && s <= 20)
        state.PersonOrder = fixedOrder(s);
}

} // namespace kld::person_order
