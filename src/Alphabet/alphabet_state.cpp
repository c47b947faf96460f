/*
 * Turns a learner code into flags, a name and a language choice, and holds the one set of values
 * the program shares.
 */
#include "alphabet_state.h"

#include "alphabet_texts.h"

namespace kld::alphabet {

LearnerFlags learnerFlags(long code)
{
    switch (code) {
    case 1:
        return {true, true, false};
    case 2:
        return {true, false, true};
    case 3:
        return {false, false, false};
    case 4:
        return {false, true, true};
    default:
        return {};
    }
}

QString languageName(long code)
{
    if (code < 1 || code > 4)
        return {};
    // Code 2 takes entry 1.
    return QString::fromUtf8(texts::LanguageNames[code - 1]);
}

bool spanishTexts(long code)
{
    return code == 3 || code == 4;
}

AlphabetState &state()
{
    // Built at the first call, then the same object every time.
    static AlphabetState values;
    return values;
}

} // namespace kld::alphabet
