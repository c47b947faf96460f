#pragma once
// What the main program's process sets up before its start routine runs, shared by the program
// itself (main.cpp) and the installer built from its sources (setup_main.cpp).
class QApplication;

namespace kld {

// Names the application, shows system messages in message boxes, gives the windows the course's
// icon and tells the logon which forms it opens.
void prepareMainProgram();

// Runs the event loop while a form is loaded; returns at once when the program has ended already.
int runMainProgram(QApplication &app);

} // namespace kld
