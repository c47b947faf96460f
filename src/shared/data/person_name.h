#pragma once
// The one check of a name typed by a person for a user (a full name, as the set-up, the user
// administration and the installer's first administrator take it) before it is stored.
//
// A name is refused when it is empty (blanks only), longer than kMaxPersonNameLength characters, or
// holds a control character (tabs and line breaks included), a line or paragraph separator, a
// direction mark, embedding, override or isolate (which make a list show another name than the one
// stored), or a broken UTF-16 sequence. Letters of every script, accents, apostrophes, hyphens and
// dots are accepted. The check takes the text as given: callers trim it first where their form does.
//
//   if (const auto problem = data::personNameProblem(name); problem != data::PersonNameProblem::None)
//       show(data::personNameProblemText(problem, spanishInterface));
#include <QString>

namespace kld::data {

inline constexpr int kMaxPersonNameLength = 60;   // characters (code points)

enum class PersonNameProblem {
    None,
    Empty,
    TooLong,
    ControlCharacter,   // a control character, line or paragraph separator, or broken text
    DirectionControl,   // a direction mark, embedding, override or isolate
};

PersonNameProblem personNameProblem(const QString &name);
inline bool isAcceptablePersonName(const QString &name)
{
    return personNameProblem(name) == PersonNameProblem::None;
}

// A sentence for the person who typed the name, in English or in Spanish.
QString personNameProblemText(PersonNameProblem problem, bool spanish);

} // namespace kld::data
