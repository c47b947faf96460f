#pragma once
// Placing the mouse pointer on a form, so that the learner finds the next button under the mouse.
// Programs keep their own tables of targets (which control, how far across and down) and their own
// memory of the last target; this maps a target to the screen and moves the pointer there.
#include <QPointF>
#include <QString>

#include <optional>

class QWidget;

namespace kld::forms {

// The screen point fx of the way across and fy of the way down the control of the form with that
// name (an empty name: the form's own inner area), wherever the form stands. Nothing when the form
// has no such control. Fractions outside 0..1 reach beyond the control (1.2: below its bottom edge).
std::optional<QPointF> screenPoint(const QWidget *form, const QString &control, double fx, double fy);

// Puts the mouse pointer on the screen pixel nearest to point (halves to the even neighbour). Works on
// X11 and Xvfb; does nothing where the platform cannot move the pointer.
void movePointer(QPointF point);

} // namespace kld::forms
