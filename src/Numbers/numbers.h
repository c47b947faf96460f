#pragma once
// KLDNBRE and KLDNBRS, the number players: one design built twice, English and Spanish recordings.
// They say a level number (or any other recording of theirs, such as an ordinal) while their
// window Numbers, captioned "Numbers", exists.
//
// Request: a number, digits only ("12" is said by the recording '12', its name in quotes), or the
// name of a recording ("FIRST", "PRIMERO"). A number or name without a recording says nothing, and
// the player ends at once so that a waiting caller goes on. An empty request ends it at once,
// without a window.
#include <QString>

namespace kld::numbers {

// The recording a request asks for: a number in quotes, any other text as it stands.
QString recordingName(const QString &request);

// The start routine.
void serve(const QString &request);

} // namespace kld::numbers
