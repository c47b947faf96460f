#include "certificate_fonts.h"

namespace kld::certificate {

const QList<FontStandIn> &fontStandIns()
{
    static const QList<FontStandIn> standIns{
        // Formal scripts: TeX Gyre Chorus (fonts-texgyre).
        {QStringLiteral("Kunstler Script"), QStringLiteral("TeX Gyre Chorus"), QFont::Normal},
        {QStringLiteral("Script MT Bold"), QStringLiteral("TeX Gyre Chorus"), QFont::Normal},
        {QStringLiteral("Liffey Script SF"), QStringLiteral("TeX Gyre Chorus"), QFont::Normal},
        // A heavy display serif: URW C059 Bold (fonts-urw-base35).
        {QStringLiteral("Elephant"), QStringLiteral("C059"), QFont::Bold},
        // A high-contrast poster serif: GFS Didot Bold (fonts-gfs-didot), a Didot revival with a
        // whole Latin alphabet.
        {QStringLiteral("PosterBodoni BT"), QStringLiteral("GFS Didot"), QFont::Bold},
        // Arial's metric twin (fonts-liberation2).
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QFont::Normal},
    };
    return standIns;
}

QFont certificateFont(const QString &designFamily, qreal points, bool bold)
{
    QString family = designFamily;
    QFont::Weight weight = QFont::Normal;
    for (const FontStandIn &standIn : fontStandIns()) {
        if (standIn.designFamily.compare(designFamily, Qt::CaseInsensitive) == 0) {
            family = standIn.family;
            weight = standIn.weight;
            break;
        }
    }
    QFont font(family);
    font.setWeight(bold ? std::max(weight, QFont::Bold) : weight);
    font.setPixelSize(std::max(1, qRound(points * 20.0 / 15.0)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace kld::certificate
