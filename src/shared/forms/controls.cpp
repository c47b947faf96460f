/*
 * Styles, creates and finds a form's widgets, and reads or writes their text whatever their kind.
 * setControlValue and controlValue find the widget through control() and then try the same five
 * types in the same order, so a kind added to one belongs in the other too.
 */
#include "controls.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTextEdit>
#include <QWidget>

namespace kld::forms {

// Qt draws label text with WindowText, edit text with Text and button captions with ButtonText, so
// all three are set, on a copy of the palette that keeps the other colours.
void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

namespace {

QFont fontAt(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QFont calibri(double points, bool bold)
{
    return fontAt(QStringLiteral("Carlito"), points, bold);
}

QFont arial(double points, bool bold)
{
    return fontAt(QStringLiteral("Liberation Sans"), points, bold);
}

QWidget *control(const QWidget *form, const QString &name)
{
    if (!form)
        return nullptr;
    return form->findChild<QWidget *>(name);
}

// The form owns the label as its parent. A null place leaves the position to a layout or the
// caller.
QLabel *addLabel(QWidget *form, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, form);
    label->setObjectName(name);
    if (!place.isNull())
        label->setGeometry(place);
    return label;
}

QString arrayName(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// A missing control is a null widget, which each cast passes on as null, so it ends in false. A
// combo box that is not editable keeps its choice when no entry equals value, yet the result is
// true.
bool setControlValue(QWidget *form, const QString &name, const QString &value)
{
    QWidget *widget = control(form, name);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentText(value);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(value);
    else if (auto *text = qobject_cast<QTextEdit *>(widget))
        text->setPlainText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(value);
    else
        return false;
    return true;
}

QString controlValue(const QWidget *form, const QString &name)
{
    const QWidget *widget = control(form, name);
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->toPlainText();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

} // namespace kld::forms
