/*
 * Builds, for each language, the list of recording names a content check can look for. Two macro
 * lists hold the ordinals as pairs of an identifier and a spelling, and cardinalNames() makes the
 * quoted numbers that both languages share. Each language's askedNames() puts the cardinals first
 * and that language's ordinals after them. The cardinals go through the player's own
 * recordingName(), so the check and the player cannot disagree about the quotes.
 */
#pragma once
// The recordings the course asks of the number players, for their content checks: the cardinals as
// the players name them (recordingName(), "'12'") and each player's ordinals as callers write them.
#include "numbers.h"

#include "platform/resources.h"

#include <QStringList>

// The list takes a macro as its parameter and applies it to each pair, so one list can serve
// several expansions. The first item is a C++ identifier and the second is the text a caller
// sends, with compounds written as one word: TwentyFirst goes with "TWENTYFIRST". The entries
// follow the same steps as cardinalNames(): 1 to 30, the tens to 90, then 100, 1000 and 1000000.
// Every line but the last needs its closing backslash, and a // comment inside the list would
// swallow the entries after it.
#define KLD_ENGLISH_ORDINALS(NAME)                                                                 \
    NAME(First, "FIRST") NAME(Second, "SECOND") NAME(Third, "THIRD") NAME(Fourth, "FOURTH")        \
    NAME(Fifth, "FIFTH") NAME(Sixth, "SIXTH") NAME(Seventh, "SEVENTH") NAME(Eighth, "EIGHTH")      \
    NAME(Ninth, "NINTH") NAME(Tenth, "TENTH") NAME(Eleventh, "ELEVENTH") NAME(Twelfth, "TWELFTH")  \
    NAME(Thirteenth, "THIRTEENTH") NAME(Fourteenth, "FOURTEENTH") NAME(Fifteenth, "FIFTEENTH")     \
    NAME(Sixteenth, "SIXTEENTH") NAME(Seventeenth, "SEVENTEENTH") NAME(Eighteenth, "EIGHTEENTH")   \
    NAME(Nineteenth, "NINETEENTH") NAME(Twentieth, "TWENTIETH") NAME(TwentyFirst, "TWENTYFIRST")   \
    NAME(TwentySecond, "TWENTYSECOND") NAME(TwentyThird, "TWENTYTHIRD")                            \
    NAME(TwentyFourth, "TWENTYFOURTH") NAME(TwentyFifth, "TWENTYFIFTH")                            \
    NAME(TwentySixth, "TWENTYSIXTH") NAME(TwentySeventh, "TWENTYSEVENTH")                          \
    NAME(TwentyEighth, "TWENTYEIGHTH") NAME(TwentyNinth, "TWENTYNINTH") NAME(Thirtieth, "THIRTIETH") \
    NAME(Fortieth, "FORTIETH") NAME(Fiftieth, "FIFTIETH") NAME(Sixtieth, "SIXTIETH")               \
    NAME(Seventieth, "SEVENTIETH") NAME(Eightieth, "EIGHTIETH") NAME(Ninetieth, "NINETIETH")       \
    NAME(Hundredth, "HUNDREDTH") NAME(Thousandth, "THOUSANDTH") NAME(Millionth, "MILLIONTH")

// The Spanish ordinals keep the names the course asks for (SEPTAGÉSIMO, OCTAGÉSIMO); their
// recordings say septuagésimo and octogésimo.
#define KLD_SPANISH_ORDINALS(NAME)                                                                 \
    NAME(Primero, "PRIMERO") NAME(Segundo, "SEGUNDO") NAME(Tercero, "TERCERO")                     \
    NAME(Cuarto, "CUARTO") NAME(Quinto, "QUINTO") NAME(Sexto, "SEXTO") NAME(Septimo, "SÉPTIMO")    \
    NAME(Octavo, "OCTAVO") NAME(Noveno, "NOVENO") NAME(Decimo, "DÉCIMO")                           \
    NAME(Undecimo, "UNDÉCIMO") NAME(Duodecimo, "DUODÉCIMO") NAME(Decimotercero, "DECIMOTERCERO")   \
    NAME(Decimocuarto, "DECIMOCUARTO") NAME(Decimoquinto, "DECIMOQUINTO")                          \
    NAME(Decimosexto, "DECIMOSEXTO") NAME(Decimoseptimo, "DECIMOSÉPTIMO")                          \
    NAME(Decimoctavo, "DECIMOCTAVO") NAME(Decimonoveno, "DECIMONOVENO") NAME(Vigesimo, "VIGÉSIMO") \
    NAME(Vigesimoprimero, "VIGESIMOPRIMERO") NAME(Vigesimosegundo, "VIGESIMOSEGUNDO")              \
    NAME(Vigesimotercero, "VIGESIMOTERCERO") NAME(Vigesimocuarto, "VIGESIMOCUARTO")                \
    NAME(Vigesimoquinto, "VIGESIMOQUINTO") NAME(Vigesimosexto, "VIGESIMOSEXTO")                    \
    NAME(Vigesimoseptimo, "VIGESIMOSÉPTIMO") NAME(Vigesimoctavo, "VIGESIMOCTAVO")                  \
    NAME(Vigesimonoveno, "VIGESIMONOVENO") NAME(Trigesimo, "TRIGÉSIMO")                            \
    NAME(Cuadragesimo, "CUADRAGÉSIMO") NAME(Quincuagesimo, "QUINCUAGÉSIMO")                        \
    NAME(Sexagesimo, "SEXAGÉSIMO") NAME(Septagesimo, "SEPTAGÉSIMO") NAME(Octagesimo, "OCTAGÉSIMO") \
    NAME(Nonagesimo, "NONAGÉSIMO") NAME(Centesimo, "CENTÉSIMO") NAME(Milesimo, "MILÉSIMO")         \
    NAME(Millonesimo, "MILLONÉSIMO")

namespace kld::numbers::res {

// 1 to 30, the tens to 90, 100, 1000 and 1000000, named as the players name them.
inline QStringList cardinalNames()
{
    // QString::number() writes plain digits without group separators, so 1000000 passes the digit
    // test in recordingName() and comes back as '1000000' in quotes.
    QStringList names;
    for (const int n : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                        18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 40, 50, 60, 70,
                        80, 90, 100, 1000, 1000000})
        names << recordingName(QString::number(n));
    return names;
}

namespace english {
// The expansion stands inside the language's namespace and before askedNames(), so that
// listedNames() there means this language's list, while cardinalNames() is found in the enclosing
// namespace.
KLD_DEFINE_RESOURCE_NAMES(KLD_ENGLISH_ORDINALS)
inline QStringList askedNames() { return cardinalNames() + listedNames(); }
} // namespace english

namespace spanish {
// Here the two items of a pair can differ by an accent: Septimo is the identifier and "SÉPTIMO"
// the name looked for, so the accents in the quoted text matter.
KLD_DEFINE_RESOURCE_NAMES(KLD_SPANISH_ORDINALS)
inline QStringList askedNames() { return cardinalNames() + listedNames(); }
} // namespace spanish

} // namespace kld::numbers::res
