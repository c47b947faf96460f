#pragma once
// KLDRES, the conversation program's resource program: it serves one request from its command line
// out of its own resources and ends, as the main program's RES_Main serves the same requests inside
// itself.
//
//   "Txt_" + name   the text (a level text "C1" to "C20") is written to the conversation program's
//                   temporary file (kldres::handOverFile(), SRC/tmp/mytmp-KLDC)
//   "Pic_" + name   the picture is written to the same file
//   anything else   the recording of that name is played while the busy caption KLDSpeaker is shown
//
// The prefixes compare exactly, case included; names are found without regard to case and are only
// ever keys into the program's resources. The file is written under a temporary name and renamed into
// place, so a reader never sees half of it. The exit status tells the caller how it went.
#include <QString>

namespace kld::kldres {

enum Status : int {
    Served = 0,
    Failed = 1,  // the temporary file could not be written
    NotHeld = 2, // no resource of that name; a temporary file of an earlier request is removed
};

int serve(const QString &request);

// The start routine: the request of the command line (shared/players/player_frame.h).
int run(int argc, char **argv);

} // namespace kld::kldres
