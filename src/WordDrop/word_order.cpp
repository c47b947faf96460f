/*
 * Turns a clock second into one of the fixed layouts for ten words, by reducing the second to a
 * row number and copying that row, and strips words down to the form that names their recordings.
 */
#include "word_order.h"

#include <cmath>

namespace kld::worddrop {

const std::array<WordOrderRow, 20> &wordOrderTable()
{
    static const std::array<WordOrderRow, 20> table{{
        {6, 5, 4, 3, 2, 10, 9, 8, 7, 1},  {3, 7, 5, 9, 1, 8, 6, 2, 10, 4}, {2, 6, 9, 8, 4, 1, 3, 7, 5, 10},
        {5, 10, 3, 6, 7, 1, 9, 4, 2, 8},  {7, 9, 1, 8, 5, 2, 6, 3, 10, 4}, {9, 8, 1, 6, 10, 4, 7, 2, 5, 3},
        {10, 7, 8, 1, 5, 9, 2, 6, 3, 4},  {4, 2, 6, 3, 10, 5, 7, 9, 1, 8}, {1, 3, 7, 5, 10, 2, 6, 9, 8, 4},
        {8, 4, 1, 3, 7, 5, 10, 2, 6, 9},  {10, 9, 8, 7, 6, 1, 2, 3, 4, 5}, {1, 3, 5, 7, 9, 2, 4, 6, 8, 10},
        {5, 2, 3, 8, 1, 6, 9, 4, 7, 10},  {10, 8, 5, 7, 6, 9, 4, 2, 1, 3}, {1, 4, 5, 2, 3, 10, 8, 9, 7, 6},
        {2, 6, 4, 8, 10, 1, 5, 3, 7, 9},  {9, 7, 5, 3, 1, 10, 8, 6, 4, 2}, {2, 1, 8, 5, 10, 7, 4, 9, 6, 3},
        {4, 7, 10, 5, 8, 1, 6, 9, 2, 3},  {9, 6, 3, 8, 5, 2, 10, 7, 4, 1},
    }};
    return table;
}

void WordOrderPicker::pick(int second)
{
    int s = second;
    m_previousOrderNumber = m_orderNumber;
    // One pass is enough for a clock's seconds: 59 / 3 is 19.67 and becomes 20, 21 / 3 becomes 7.
    while (s >= 21)
        s = int(std::nearbyint(s / 3.0));
    m_orderNumber = s;
    // After second 7 picked row 7, another 7 only raises the number to 8.
    if (s == m_previousOrderNumber)
        m_orderNumber = s + 1;
    else if (s >= 1 && s <= 20)
        m_order = wordOrderTable()[s - 1];
}

QString CleanName(const QString &text)
{
    QString name = text;
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('-'));
    return name;
}

} // namespace kld::worddrop
