#include "pointer.h"

#include "controls.h"

#include <QCursor>
#include <QWidget>

#include <cmath>

namespace kld::forms {

std::optional<QPointF> screenPoint(const QWidget *form, const QString &name, double fx, double fy)
{
    const QWidget *target = name.isEmpty() ? form : control(form, name);
    if (!target)
        return std::nullopt;
    // The form's own geometry mapped to the screen: for a centred form this is the point that the
    // screen-centre offsets give, and it stays right wherever the form has been moved.
    const QRect inner = target->rect();
    const QPoint origin = target->mapToGlobal(QPoint(0, 0));
    return QPointF(origin.x() + fx * inner.width(), origin.y() + fy * inner.height());
}

void movePointer(QPointF point)
{
    QCursor::setPos(int(std::nearbyint(point.x())), int(std::nearbyint(point.y())));
}

} // namespace kld::forms
