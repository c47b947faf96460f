#pragma once
// KLDCompRES, the compliment player: praises the learner after a right answer with one of twenty
// recordings, COMP_0 to COMP_19, in Spanish (the "_S" twins) for learner codes 3 and 4. Its window
// KLD_Res is captioned "Compliments" while it works and "Done" once the compliment has been said.
//
// Request: the learner code (1 to 4), a comma and the kind of compliment (one or two digits), at
// most four characters once trimmed; blanks around each number are allowed ("1, 2"). The drill
// asks for kind 5, the conversation course for the number of the sentence just answered.
#include <QString>

#include <functional>
#include <optional>

namespace kld::compliments {

struct ComplimentRequest {
    int learnerCode = 0;
    int kind = 0;
};

// The request read strictly; nothing for one of another length or that is not two numbers as
// above (then nothing plays).
std::optional<ComplimentRequest> parseRequest(const QString &request);

// The compliment of a kind: 10 and 5 (the last sentence) have their own (10 and 19), a kind below 9
// is its number, any other picks one of the twenty by the second of the clock.
int complimentNumber(int kind, int second);

// "Comp_" and the number, with "_S" for learner codes 3 and 4.
QString complimentName(int learnerCode, int number);

// The second of the current time (0 to 59); tests set their own clock, an empty one restores it.
using Clock = std::function<int()>;
void setClock(Clock clock);

// The start routine.
void serve(const QString &request);

} // namespace kld::compliments
