#pragma once
// Controls of a form reached by name, as forms and modules read and write each other's controls.
//
// A control's name is its objectName; a member of a control array is named with its index in
// parentheses ("Level(0)"). A label's value is its text, a combo box's its current text, a line
// edit's its text.
#include <QRect>
#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace kld::forms {

// The forms were laid out in twips, 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// A label control of the form, named, with its text and place.
// A control's text colour (its ForeColor in the design): labels, boxes and buttons alike.
void setTextColour(QWidget *control, const QColor &colour);

// The design's Calibri at a point size; Carlito, drawn to the same metrics, stands in for it.
QFont calibri(double points, bool bold = false);
// The design's Arial; Liberation Sans, drawn to the same metrics, stands in for it.
QFont arial(double points, bool bold = false);

QLabel *addLabel(QWidget *form, const QString &name, const QString &text = {}, const QRect &place = {});

// The control of that name (the form itself is never returned); nullptr when the form has none.
QWidget *control(const QWidget *form, const QString &name);
QString arrayName(const QString &name, int index);   // "Level", 0 -> "Level(0)"

// False when the form has no such control or it holds no text.
bool setControlValue(QWidget *form, const QString &name, const QString &value);
// An empty text when the form has no such control.
QString controlValue(const QWidget *form, const QString &name);

} // namespace kld::forms
