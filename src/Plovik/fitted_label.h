#pragma once
// A label of plain text that never cuts its text: a line too wide for the label is drawn in a
// smaller size of the label's font, just small enough to fit. "\r\n" breaks a line as "\n" does.
#include <QLabel>

namespace kld::certificate {

class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(QWidget *parent = nullptr);

    // The font the text is drawn in now: the label's font, or a smaller size of it.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText() const;
};

// A certificate's data label (a name, a date): a FittedLabel centred in its place, in that ink.
FittedLabel *addDataLabel(QWidget *form, const QString &name, const QFont &font, const QRect &place,
                          const QColor &ink);

} // namespace kld::certificate
