#pragma once
// The alphabet program's shared values: the learner, the flags that follow from the learner code,
// the message box's text and answer, and the file the pictures pass through.
#include <QString>

namespace kld::alphabet {

struct LearnerFlags {
    bool EnglishInterface = false; // the English recording of a prompt, not its "_S" twin
    bool EnglishStudied = false;   // the English alphabet (A to Z), not the Spanish one (with CH, LL, Ñ)
    bool ShowTranslations = false; // each example word's translation is shown and said
};

// The flags of a learner code (1 to 4; any other code sets none).
LearnerFlags learnerFlags(long learnerCode);
// The name shown after the learner's name; empty for a code outside 1 to 4.
QString languageName(long learnerCode);
// Texts on screen are Spanish for learner codes 3 and 4.
bool spanishTexts(long learnerCode);

struct AlphabetState {
    long LearnerCode = 0;
    QString LastUserName;
    bool AutoShutDown = false;
    LearnerFlags flags;
    QString MessageText;
    bool MessageAnswer = false;
    QString TempFilePath;
};

AlphabetState &state();

} // namespace kld::alphabet
