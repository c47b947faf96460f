#pragma once
// Small text routines: tidying a learner's full name, the missing-capital test of the drill's answer
// check, and the closing mark taken off a text before it is spoken.
#include <QString>

namespace kld::name_checks {

// Shown (and waited for) when a full name has no second word.
inline constexpr const char *kNeedsTwoNames = "Can't continue without first and last Names.";

// Runs of spaces become one space; a single leading or trailing space stays.
QString RemoveDoubleSpaces(const QString &text);

// The trimmed name with its first letter and the first letter after its first space in upper case;
// the rest keeps its case. A name of one word shows kNeedsTwoNames and gives "Error".
QString ProperName(const QString &fullName);

// A changed full name as the user administration keeps it: the first letters of its first three
// words in upper case, every other letter as typed ("ana maria lopez garcia" -> "Ana Maria Lopez
// garcia"). The name has single spaces between its words and at least two words.
QString CapitalizeFirstWords(const QString &name);

// Whether the typed text starts without a capital (after an opening "¿" or "¡") where the expected
// word starts with one. Marks and digits count as capitals. An empty expected word only asks whether
// the typed text starts in lower case (an opening mark alone counts as such); empty typed text is
// never missing a capital.
bool IsCapitalMissing(const QString &typed, const QString &word);
// The same for the text of the widget that has the keyboard focus.
bool IsCapitalMissing(const QString &word);

// Removes one closing "?", "!", "." or ",".
QString StripEndPunctuation(const QString &text);

} // namespace kld::name_checks
