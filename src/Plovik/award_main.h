#pragma once
// The award program's start: it runs only with the one argument "KLDPlovik", reads the learner
// through the older user class, and shows the award.
#include <QString>
#include <QStringList>

namespace kld::award {

inline constexpr char kArgument[] = "KLDPlovik";

// The program's shared values.
struct AwardState {
    qint32 LearnerID = 0;  // set by Main from the older user class
    QString LanguageWord;  // "English" or "Spanish"; empty for other learner codes
};
AwardState &state();

// Routes the system message box (GetConn's and the reader's errors) to ShowMessage with style 0,
// and GetConn's failure to the certificates' wording.
void installMessageHandler();

class Yeehaa;

// The start routine: the award's form, shown, or nullptr when the program ends at once (another
// command line, no last learner, an error on the way, shown through ShowMessage).
Yeehaa *Main(const QStringList &arguments);

} // namespace kld::award
