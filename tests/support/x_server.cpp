/*
 * Starts an Xvfb process in the constructor, reads the display number it chose from its standard
 * output and keeps it as the display string; the destructor ends the process. The X tools run as
 * child processes with DISPLAY set to that string, and what they print is split into window ids or
 * parsed into a rectangle. A failed start leaves the string empty, so display() has to be checked
 * before the tools' answers mean anything.
 */
#include "x_server.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace kld::test {

namespace {

constexpr int kGenerousMs = 60000; // only a hung server takes this long, even on a busy machine

} // namespace

QString toolPath(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

XServer::XServer(QSize size)
{
    m_server.start(toolPath("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                      QStringLiteral("0"),
                                      QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kGenerousMs))
        return;
    // Waits for a whole line, since output may arrive in pieces. The wait also fails when the
    // server exits, which ends the loop with an empty number.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(kGenerousMs)) {
    }
    const QByteArray number = m_server.readLine().trimmed();
    if (!number.isEmpty())
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
}

XServer::~XServer()
{
    // SIGTERM lets the server remove its lock file and socket; the kill is only for one that
    // hangs.
    m_server.terminate();
    if (!m_server.waitForFinished(kGenerousMs))
        m_server.kill();
}

QString XServer::run(const char *program, const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(toolPath(program), arguments);
    process.waitForFinished(kGenerousMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XServer::windowsOf(qint64 pid) const
{
    return run("xdotool", {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect XServer::geometry(const QString &window) const
{
    QRect rect;
    const QStringList lines = run("xdotool", {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // The setters are independent: moving keeps the size and resizing keeps the corner, so the
        // order of the lines doesn't matter. Other keys are ignored, and no output leaves a null
        // rectangle.
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value);
    }
    return rect;
}

} // namespace kld::test
