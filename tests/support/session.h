#pragma once
// A learner's session with the built programs installed in the test's course folder, on an X server
// of the test's own (x_server.h), driven as a learner drives the screen: windows found by process,
// clicks at a point of a window, keys, screenshots to $KLD_TEST_SCREENSHOT_DIR when it is set.
#include "x_server.h"

#include <QList>
#include <QPoint>

#include <functional>

namespace kld::test {

// Only a hung program takes this long, even on a busy machine.
inline constexpr int kGenerousMs = 60000;

// True when the names come in this order within the list (others may stand between).
bool inOrder(const QStringList &list, const QStringList &names);

// Polls the condition until it holds or the bound passes; true when it held.
bool waitFor(const std::function<bool()> &condition, int boundMs = kGenerousMs);

class LearnerScreen : public XServer {
public:
    using XServer::XServer;

    // The shown window of the process; empty when it shows none within the bound.
    QString windowOf(qint64 pid) const;
    // Gives the keyboard to the process's window, then presses the keys (xdotool key names).
    bool keys(qint64 pid, const QStringList &keys) const;
    // Presses the keys wherever the keyboard is (an open list takes them).
    void keys(const QStringList &keys) const;
    // Types the text into the window that has the keyboard.
    void type(const QString &text) const;
    // Clicks the point of the process's window, from its top left corner.
    bool click(qint64 pid, QPoint at) const;
    // The whole screen as <name>.png in $KLD_TEST_SCREENSHOT_DIR, when that is set.
    void screenshot(const QString &name) const;
};

// The running processes of a program of the course folder (SRC/<program>).
QList<qint64> runningPrograms(const QString &program);
// Asks them to end and waits until they have.
void endAll(const QString &program);
// Copies a built program and its resource bundle into SRC/ as <name>.lge and <name>.rcc.
bool installProgram(const char *program, const char *bundle, const QString &name);

} // namespace kld::test
