#pragma once
// Where the ten words of a level stand: one of twenty fixed orders, picked by the clock's second.
#include <QString>

#include <array>

namespace kld::worddrop {

// A permutation of the play positions 1 to 10.
using WordOrderRow = std::array<int, 10>;

// The twenty orders, rows 1 to 20 at indexes 0 to 19.
const std::array<WordOrderRow, 20> &wordOrderTable();

// The picker keeps the order it picked last. Seconds 0 to 20 pick their own row, a higher second is
// divided by three (to the nearest whole number) until it is 20 or less. The same row as the last
// pick keeps the order (and is remembered as one more, so the next pick in that second takes the
// row again); row 0 keeps it too. Before the first pick the order is row 1.
class WordOrderPicker {
public:
    void pick(int second);

    const WordOrderRow &WordOrder() const { return m_order; }
    int OrderNumber() const { return m_orderNumber; }
    int PreviousOrderNumber() const { return m_previousOrderNumber; }

private:
    WordOrderRow m_order = wordOrderTable()[0];
    int m_orderNumber = 0;
    int m_previousOrderNumber = 0;
};

// The text with every blank and every hyphen removed: the name of a word's recording.
QString CleanName(const QString &text);

} // namespace kld::worddrop
