#pragma once
// The alphabet program's art, drawn by kld_picture at build time: the charts behind its form, the
// symbols of its picture buttons and its two pointers.
//
// The charts are drawn in the form's own units (src/Alphabet/alphabet_layout.h) and scaled to the
// picture's size, so their rooms match the form's controls.
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace kld::art {

// The designs each kind knows.
QStringList chartDesigns();   // "english", "spanish"
QStringList symbolDesigns();  // "pause", "next", "close", "help"
QStringList pointerDesigns(); // "pen", "happy-face"

// Each returns false for a design it does not know.
// A chart over the whole picture.
bool drawChart(QPainter &p, const QRectF &r, const QString &design);
// A round button with its symbol, on a transparent ground.
bool drawSymbol(QPainter &p, const QRectF &r, const QString &design, const QColor &colour);
// A mouse pointer's picture on a transparent ground: the pen's tip at the top left corner, the
// face's middle at the centre (the program puts the hot spot there).
bool drawPointer(QPainter &p, const QRectF &r, const QString &design);

} // namespace kld::art
