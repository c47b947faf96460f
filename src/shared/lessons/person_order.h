#pragma once
// The order in which the five persons of a set are asked in the test phase. It is chosen without a
// random generator: the second of the current time picks one of twenty fixed orders.
#include <array>
#include <functional>

namespace kld::person_order {

using Order = std::array<int, 5>;

// Shared for the whole run. PersonOrder element k is the position that person k + 1's sentence moves
// to; it starts in person order so that a first shuffle that keeps the order still has one.
struct State {
    Order PersonOrder{1, 2, 3, 4, 5};
    int PersonOrderIndex = 0;
};

State &shared();

// The second of the current time, 0 to 59. Tests set their own; an empty clock restores the real one.
using Clock = std::function<int()>;
void setClock(Clock clock);

// The index that second s selects: seconds from 21 on are divided by 3 (rounded) until below 21.
int indexForSecond(int second);

// The fixed order of an index 1 to 20.
const Order &fixedOrder(int index);

// Whether order holds each of 1 to 5 exactly once.
bool isPermutation(const Order &order);

// Chooses the next order from the current second. The same index twice in a row moves the index on
// by one and keeps the order; index 0 keeps the order as well.
void ShuffleOrder();

} // namespace kld::person_order
