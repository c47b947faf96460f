#pragma once
// The start routine that the word-drop game's word speaker KLDWDF and the alphabet player KLDAF
// share: while their busy caption KLDSpeaker exists, they say the one recording that the request
// names and then the pause "$75MS". A recording that the player does not hold is passed over in
// silence (KLDWDF holds no "$75MS", so its words end without a pause), and the player ends
// normally, so that a waiting caller goes on.
#include <QString>

namespace kld::players {

// The recording a request names: the request without its hyphens ("C-H" is CH, "ice-cream" is
// ICECREAM).
QString wordRecordingName(const QString &request);

void serveWordRequest(const QString &request);

} // namespace kld::players
