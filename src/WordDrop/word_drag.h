#pragma once
// Dragging a word label onto the picture, inside the game's window.
//
// A press on a word label starts a drag: a copy of the word (its text in its colour on a light chip)
// follows the pointer at the place where it was taken, the label stays behind dimmed, the pointer is
// a closed hand, and the picture is lit exactly while the pointer is over it. Release over the
// picture removes the copy and is a drop; a release anywhere else only removes it. The copy is made
// once a drag and moved, so a move repaints only what the copy leaves and what it covers.
#include <QPoint>
#include <QPointer>

class QLabel;
class QWidget;

namespace kld::worddrop {

class WordDrop;

class WordDrag {
public:
    explicit WordDrag(WordDrop *form);
    ~WordDrag();

    bool active() const { return m_dragging; }
    // The word label the last drag started from (1 to 10), also once it has been released.
    int source() const { return m_source; }
    // The copy that follows the pointer (for tests); nullptr when none is dragged.
    QWidget *copy() const { return m_copy; }

    // Points are on the game form.
    void press(int label, QPoint point);
    void move(QPoint point);
    // Ends the drag; true when it ended over the picture (a drop: the label stays dimmed until the
    // next word). Elsewhere the label gets its colour back.
    bool release(QPoint point);
    // Ends the drag without a drop.
    void cancel();

private:
    bool overPicture(QPoint point) const;
    void finish();

    WordDrop *m_form;
    int m_source = 0;
    bool m_dragging = false;
    QPoint m_grabOffset;
    QPointer<QWidget> m_copy;
};

} // namespace kld::worddrop
