#pragma once
// Resource requests of the main program: a picture or text is written to the program's own
// temporary file (TempFile()) for the caller to load; any other request is a recording to play.
//
//   "Pic_" + name   write the picture to the temporary file
//   "Txt_" + name   write the text to the temporary file
//   "$..." or any other non-empty text   play that recording
#include <QString>

namespace kld {

// The main program's temporary file, SRC/tmp/mytmp-KLD: no other program writes it.
QString TempFile();

// Serves state().ResourceRequest. A failure shows its message, writes the report
// "Problem No n.txt" into the course folder, and the steps after it still run (a missing picture
// leaves an empty temporary file).
void RES_Main();

} // namespace kld
