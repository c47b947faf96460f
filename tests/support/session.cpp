/*
 * Drives installed programs from outside, through xdotool for the screen and /proc for the
 * processes. Windows are looked up by process id, and the lookups that depend on a program's
 * progress are polled through waitFor, since a started program needs time to show a window or to
 * end. A program must be installed before it can be started or found by name.
 */
#include "session.h"

#include "platform/paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <csignal>

namespace kld::test {

// Each search starts after the previous match, so a name listed twice needs two entries: A, A is
// found in A, B, A at 0 and 2. An empty list of names is in order.
bool inOrder(const QStringList &list, const QStringList &names)
{
    qsizetype at = 0;
    for (const QString &name : names) {
        at = list.indexOf(name, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// The condition is tested before the deadline, so it runs at least once even with a bound of 0,
// and once more after the last sleep.
bool waitFor(const std::function<bool()> &condition, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString LearnerScreen::windowOf(qint64 pid) const
{
    QString window;
    waitFor([&] {
        // value(0) gives an empty string while the process has no window, which keeps the poll
        // going.
        window = windowsOf(pid).value(0);
        return !window.isEmpty();
    });
    return window;
}

bool LearnerScreen::keys(qint64 pid, const QStringList &keys) const
{
    const QString window = windowOf(pid);
    if (window.isEmpty())
        return false;
    // --sync holds xdotool until the window has the focus; without it the first keys could go to
    // another window.
    run("xdotool", {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    this->keys(keys);
    return true;
}

void LearnerScreen::keys(const QStringList &keys) const
{
    run("xdotool", QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys);
}

void LearnerScreen::type(const QString &text) const
{
    // Key by key, as keys() presses them: the marks by their key names.
    static const QHash<QChar, QString> marks{{u'.', QStringLiteral("period")}, {u',', QStringLiteral("comma")},
                                             {u'?', QStringLiteral("question")}, {u'!', QStringLiteral("exclam")},
                                             {u'\'', QStringLiteral("apostrophe")}, {u' ', QStringLiteral("space")}};
    QStringList names;
    // A character without an entry is its own key name: "Hi, I" becomes H, i, comma, space, I.
    for (const QChar c : text)
        names << marks.value(c, QString(c));
    keys(names);
}

bool LearnerScreen::click(qint64 pid, QPoint at) const
{
    const QString window = windowOf(pid);
    if (window.isEmpty())
        return false;
    // xdotool moves the pointer in screen coordinates: a window at (100, 50) and a point (10, 20)
    // give (110, 70).
    const QPoint point = geometry(window).topLeft() + at;
    run("xdotool", {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

void LearnerScreen::screenshot(const QString &name) const
{
    const QString folder = qEnvironmentVariable("KLD_TEST_SCREENSHOT_DIR");
    if (!folder.isEmpty() && !toolPath("import").isEmpty())
        run("import", {QStringLiteral("-window"), QStringLiteral("root"), QDir(folder).filePath(name + QStringLiteral(".png"))});
}

QList<qint64> runningPrograms(const QString &program)
{
    // The exe links in /proc hold resolved paths, so symbolic links in the course folder's path
    // must be resolved before comparing.
    const QString path = QFileInfo(platform::programPath(program)).canonicalFilePath();
    QList<qint64> pids;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries of /proc whose names are not numbers are not processes and are passed over.
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == path)
            pids.append(pid);
    }
    return pids;
}

// SIGTERM lets a program shut down in its own way; the wait is bounded by kGenerousMs.
void endAll(const QString &program)
{
    for (const qint64 pid : runningPrograms(program))
        ::kill(pid_t(pid), SIGTERM);
    waitFor([&] { return runningPrograms(program).isEmpty(); });
}

// Stops at the first step that fails. QFile::copy does not overwrite, so installing the same name
// twice in one course folder returns false.
bool installProgram(const char *program, const char *bundle, const QString &name)
{
    const QString installed = platform::programPath(name + QStringLiteral(".lge"));
    return QFile::copy(QString::fromLatin1(program), installed)
        && QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && QFile::copy(QString::fromLatin1(bundle), platform::programPath(name + QStringLiteral(".rcc")));
}

} // namespace kld::test
