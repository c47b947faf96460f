#pragma once
// The platform tests' side of the helper program in this folder.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kld::test {

// The built helper program.
QString childProgramPath();

// Points this process (and every child it starts) at a caption folder of its own, so tests that
// run side by side never see each other's captions. Call before the first caption is used.
void isolateCaptions();

// The helper running as "form" or "core": publishes a caption, then takes commands.
class CaptionChild {
public:
    explicit CaptionChild(const QStringList &arguments);
    ~CaptionChild();
    CaptionChild(const CaptionChild &) = delete;
    CaptionChild &operator=(const CaptionChild &) = delete;

    bool isReady() const { return m_ready; }
    qint64 pid() const { return m_process.processId(); }
    bool rename(const QString &caption); // true once the child says it is done
    void killHard();                      // SIGKILL, then reap it

private:
    bool expectLine(const QByteArray &line);
    QProcess m_process;
    bool m_ready = false;
};

// Makes programs started at the same moment really race: they run on one CPU (the first this test
// may use), beside a busy process on that same CPU, for as long as this object lives.
class OneBusyCpu {
public:
    OneBusyCpu();
    ~OneBusyCpu();
    OneBusyCpu(const OneBusyCpu &) = delete;
    OneBusyCpu &operator=(const OneBusyCpu &) = delete;

    // Call before starting the process.
    void pin(QProcess &process) const;

private:
    int m_cpu = -1;
    QProcess m_spinner;
};

} // namespace kld::test
