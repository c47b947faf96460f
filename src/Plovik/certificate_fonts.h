#pragma once
// The fonts the certificates were designed with, and the free families drawn in their place.
//
// The forms name their fonts as designed ("Kunstler Script", "Elephant", ...) in points; each design
// family has a stand-in from Debian's font packages (scripts/setup.sh installs them), chosen for its
// look, with the weight that look needs. Sizes become pixels as the forms were laid out: 20 twips a
// point, 15 twips a pixel.
#include <QFont>
#include <QList>
#include <QString>

namespace kld::certificate {

struct FontStandIn {
    QString designFamily;
    QString family;      // the installed family drawn instead
    QFont::Weight weight; // the weight of the design's look (before a form asks for bold)
};

// Every design family the certificates use, with its stand-in.
const QList<FontStandIn> &fontStandIns();

// The stand-in font for a design family at a size in points; an unknown family is used as named.
QFont certificateFont(const QString &designFamily, qreal points, bool bold = false);

// The characters every certificate font must draw: names and dates in both languages.
inline const QString kAccentedLetters = QStringLiteral("áéíóúüñÁÉÍÓÚÜÑ");

} // namespace kld::certificate
