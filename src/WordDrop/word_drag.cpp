/*
 * Carries a copy of a word label under the pointer and reports whether it was let go over the
 * picture. A press starts the drag, moves shift the copy, and both release and cancel end it
 * through finish(). The dragging flag guards all of these, so a move or release without a valid
 * press does nothing. The form owns the labels and the picture; this code changes their colour and
 * light and must put them back.
 */
#include "word_drag.h"

#include "picture_box.h"
#include "word_drop_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kld::worddrop {

namespace {

// The copy of a dragged word: drawn once into a picture, then only moved.
class WordCopy : public QWidget {
public:
    WordCopy(const QLabel *label, const QColor &colour, QWidget *parent) : QWidget(parent)
    {
        // Lets mouse events pass through to what lies beneath, since the copy is under the pointer
        // for the whole drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        const QFont font = label->font();
        const QFontMetricsF metrics(font);
        const QString text = label->text();
        const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
        // The padding matches the text's start at (10, 4) below: a 60 x 20 text gives an 80 x 28
        // chip.
        const QSize chip = (textSize + QSizeF(20, 8)).toSize();
        const qreal dpr = parent->devicePixelRatioF();
        m_picture = QPixmap(chip * dpr);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF area = QRectF(QPointF(0, 0), QSizeF(chip)).adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor(0x9a, 0x8a, 0x4a), 1.2));
        p.setBrush(QColor(0xfb, 0xf7, 0xe6, 235));
        p.drawRoundedRect(area, 7, 7);
        // The word in its own colour, outlined so that a yellow word reads on the light chip.
        QPainterPath path;
        // addText() places the baseline, not the top, hence the ascent.
        path.addText(QPointF(10, 4 + metrics.ascent()), font, text);
        p.setPen(QPen(QColor(0x30, 0x30, 0x40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The fill goes over the inner half of the 2.4 wide outline, so about 1.2 stays visible
        // around each letter.
        p.drawPath(path);
        resize(chip);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

WordDrag::WordDrag(WordDrop *form) : m_form(form) {}

WordDrag::~WordDrag()
{
    // Ending a running drag here also takes back the application-wide cursor. It uses the form's
    // labels and picture, so those must still exist.
    cancel();
}

void WordDrag::press(int label, QPoint point)
{
    // Ends any drag still running, even if the new label is then refused; otherwise its copy and
    // cursor override would be left behind.
    cancel();
    if (label < 1 || label > 10)
        return;
    QLabel *word = m_form->LabSource[label];
    if (!word->isVisible() || word->text().isEmpty())
        return;
    m_source = label;
    m_dragging = true;
    m_form->HoveredWord = label;
    // Read before applyWordColor() below changes the label, so the copy keeps the word's normal
    // colour. Rebuilding it from red, green and blue drops any transparency.
    const QColor colour = word->palette().color(QPalette::WindowText);
    m_copy = new WordCopy(word, QColor(colour.red(), colour.green(), colour.blue()), m_form);
    // The copy stands where the word stands and keeps the grab point under the pointer.
    const QPoint topLeft = word->geometry().center() - QPoint(m_copy->width() / 2, m_copy->height() / 2);
    // With the copy at (60, 36), a press at (110, 55) gives the offset (50, 19); a move to (300,
    // 200) then puts the copy at (250, 181).
    m_grabOffset = point - topLeft;
    m_copy->move(topLeft);
    m_copy->show();
    m_copy->raise();
    m_form->applyWordColor(word, true);
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    m_form->Pic->setLit(overPicture(point));
}

void WordDrag::move(QPoint point)
{
    if (!active())
        return;
    if (m_copy)
        m_copy->move(point - m_grabOffset);
    m_form->Pic->setLit(overPicture(point));
}

bool WordDrag::release(QPoint point)
{
    if (!active())
        return false;
    const bool dropped = overPicture(point);
    // After a drop the label keeps its drag colour; only a miss restores it here.
    if (!dropped)
        m_form->applyWordColor(m_form->LabSource[m_source]);
    finish();
    return dropped;
}

void WordDrag::cancel()
{
    if (!active())
        return;
    m_form->applyWordColor(m_form->LabSource[m_source]);
    finish();
}

bool WordDrag::overPicture(QPoint point) const
{
    // geometry() is in the coordinates of the picture's parent, so the point must be too.
    return m_form->Pic->isVisible() && m_form->Pic->geometry().contains(point);
}

void WordDrag::finish()
{
    // m_source is left alone, so source() still names the word after a drop. Deleting the copy
    // also clears its QPointer, and the cursor is restored once for the one override set in
    // press().
    m_dragging = false;
    delete m_copy;
    m_form->Pic->setLit(false);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kld::worddrop
