#pragma once
// A label whose text is drawn with a thin dark outline: the strip's letters, the big letter, the
// title and the example word take the strip's colours, from black to cyan, and each must stay
// readable on the chart.
#include <QLabel>

namespace kld::alphabet {

class LetterLabel : public QLabel {
    Q_OBJECT
public:
    explicit LetterLabel(QWidget *parent = nullptr);

    // The text's colour (the label's ForeColor).
    QColor foreColor() const;
    void setForeColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kld::alphabet
