#pragma once
// The certificates' art, drawn by kld_picture at build time: parchment, borders, guilloché, seals,
// laurels and stars, and the pictures composed of them.
//
// Every drawing takes a painter whose coordinates are those of the form the picture is made for
// (kld_picture scales the painter when it draws at a larger size), so the rooms that the forms
// leave for their labels keep their places.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace kld::art {

// Gold tones and ink of the certificates.
inline const QColor kGoldLight{0xf6, 0xe3, 0x9a};
inline const QColor kGold{0xc9, 0x9b, 0x34};
inline const QColor kGoldDark{0x80, 0x5b, 0x14};
inline const QColor kInk{0x3e, 0x2c, 0x12};
inline const QColor kGuillocheInk{0x2c, 0x58, 0x57};
inline const QColor kRibbon{0x8c, 0x1c, 0x2c};

// Fonts the art is lettered with: the formal script, the serif and its italic, and the high-contrast
// serif of the diploma (the stand-in of its "PosterBodoni BT", src/Plovik/certificate_fonts.cpp).
QFont scriptFont(qreal pixelSize);
QFont serifFont(qreal pixelSize, bool bold = false, bool italic = false);
QFont didoneFont(qreal pixelSize, bool bold = false, bool italic = false);

// Aged paper over the whole rectangle: warm base, a darker rim and faint fibres (the same on every
// build: the fibres come from a fixed seed).
void drawParchment(QPainter &p, const QRectF &r);
// A band of interlaced waves between two rectangles (outer, inner), as on bank notes.
void drawGuillocheBand(QPainter &p, const QRectF &outer, const QRectF &inner, const QColor &ink = kGuillocheInk);
// A rosette of looping curves, the guilloché's round form.
void drawRosette(QPainter &p, const QPointF &centre, qreal radius, int loops, const QColor &ink,
                 qreal lineWidth);
// A double rule around the rectangle with a rosette at each corner.
void drawDoubleBorder(QPainter &p, const QRectF &r, qreal gap);
// Letters filled with a gold gradient over a soft shadow, centred across the box, on its bottom.
void drawGildedText(QPainter &p, const QRectF &box, const QString &text, const QFont &font);
// The rule a name is written on: gold diamonds at both ends and in the middle.
void drawNameRule(QPainter &p, qreal left, qreal right, qreal y);
// A rule across a room (a date's or a signature's place) with a small spaced caption under it.
void drawCaptionedRule(QPainter &p, const QRectF &room, qreal ruleY, qreal captionTop, const QString &caption,
                       const QColor &ink);
// A gold seal with a notched rim and a line of text around its edge; ribbons hang below it.
void drawSeal(QPainter &p, const QPointF &centre, qreal radius, const QString &rimText);
void drawRibbons(QPainter &p, const QPointF &centre, qreal radius);
// A laurel branch from its foot to its tip along a curve bulging by `bend` to the left of that way
// (to its right when mirrored: the right-hand branch of a pair).
void drawLaurelBranch(QPainter &p, const QPointF &foot, const QPointF &tip, qreal bend, bool mirrored,
                      const QColor &leaf);
// A five-pointed star, each point lit on one side and shaded on the other.
void drawStar(QPainter &p, const QPointF &centre, qreal outerRadius, qreal innerRadius);
// Text on one line, centred in the rectangle, with extra space between the letters.
void drawSpacedText(QPainter &p, const QRectF &r, const QString &text, const QFont &font,
                    const QColor &colour, qreal letterSpacing);

// The pictures.
// The award's background at any size of the award form's proportions (layout: src/Plovik/award_layout.h).
void drawAwardBackground(QPainter &p, const QSizeF &imageSize);
// The award's ornament: a gold star in a laurel wreath, on a transparent ground.
void drawStarInWreath(QPainter &p, const QRectF &r);
// The diploma at any size of its form's proportions (layout: src/Plovik/diploma_layout.h), with its
// words in English or in Spanish.
enum class DiplomaWords { English, Spanish };
void drawDiploma(QPainter &p, const QSizeF &imageSize, DiplomaWords words);

} // namespace kld::art
