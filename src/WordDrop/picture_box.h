#pragma once
// Pic, the word-drop game's picture box: a picture stretched smoothly over the box, a Tag, and a
// light around it while a dragged word is over it (the drop target's highlight).
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace kld::worddrop {

class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The picture, stretched to the box once when it is given (or when the box changes size).
    void setPicture(const QPixmap &picture);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QPixmap &picture() const { return m_picture; }

    QString Tag;

    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();
    QPixmap m_picture;
    QPixmap m_scaled;
    bool m_lit = false;
};

} // namespace kld::worddrop
