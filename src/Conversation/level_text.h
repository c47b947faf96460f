#pragma once
// The level texts of the conversation course: "C1" to "C20", asked of KLDRES, each ten lines in five
// pairs (an English line, then its Spanish twin) in Windows-1252 with CR LF line ends:
//
//   C1_4      * I live nearby.  -  LITER: I live near from here.
//   C1_4_S * Yo vivo cerca de aquí.
//
// A line holds the sentence's recording name, blanks, "*", a blank, the sentence and at most one
// note behind the marker "-  LITER: " or "-  IDIOM: " (English) or "-  IDIOMA: " or "-  LITER: "
// (Spanish).
#include "conversation_state.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace kld::conversation {

enum class Side { English, Spanish };

// The two tables of a level text's lines: odd lines in the first (lines 1 to 11 to entries 1 to 6),
// even lines in the second; a twelfth line and beyond are not read. The bytes are Windows-1252, lines
// end at CR LF, and NUL bytes at the end of the text or of a line are dropped.
using LevelLineTables = std::array<std::array<QString, kLevelLineEntries + 1>, 2>;
LevelLineTables readLevelLines(const QByteArray &bytes);

// A line split into its sentence part (trimmed) and its note ("LITER " or "IDIOM " and the note's
// text, or empty). The English side looks for LITER before IDIOM, the Spanish side for IDIOMA before
// LITER.
struct SplitLine {
    QString sentencePart;
    QString note;
};
SplitLine splitSentenceNote(const QString &line, Side side);

// The recording name and the sentence of a sentence part: "C1_4" and "I live nearby." for both
// "C1_4      * I live nearby." and "C1_4_S * ..." (the Spanish name loses its "_S").
struct KeyAndText {
    QString key;
    QString text;
};
KeyAndText sentenceKeyAndText(const QString &sentencePart, Side side);

// Reads the level of the form's Level(1) (1 when it is empty or 0) into state().LevelLines through
// KLDRES. A level KLDRES does not hold shows "Resource object not found ..." and ends the program;
// any other failure, or a sentence of more words than the forms have boxes, shows its message and
// ends it too: the tables never keep an earlier level. The temporary file is deleted afterwards.
void LoadLevelText(QWidget *form);
// Splits the notes off the five sentence pairs of state().LevelLines into state().SentenceParts.
void ParseTranslations();
// FilePrefix, T5 (the language studied) and T1 of the form for the sentence in its SortOrder.
void PrepareSentenceParts(QWidget *form);

} // namespace kld::conversation
