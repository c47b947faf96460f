#pragma once
// An X server (Xvfb) for one test, on a display number it picks itself, with the X tools (xdotool,
// xwininfo) run against it. Tests that need a screen of a given size, or several programs' windows
// on one display of their own, use it instead of the display the suite runs under.
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kld::test {

class XServer {
public:
    explicit XServer(QSize size = {1280, 1024});
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when the server could not be started.
    const QString &display() const { return m_display; }

    // Runs an X tool on this display and returns what it printed.
    QString run(const char *program, const QStringList &arguments) const;

    // The shown windows of a process, by id.
    QStringList windowsOf(qint64 pid) const;

    // A window's place and size on the screen.
    QRect geometry(const QString &window) const;

private:
    QProcess m_server;
    QString m_display;
};

// The path of a tool on the PATH; empty when the machine has none.
QString toolPath(const char *name);

} // namespace kld::test
