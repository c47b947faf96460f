/*
 * Drives the helper program through its standard input and output: each command is a line, and the
 * caller blocks until the answer line arrives, so a true result means the command has taken
 * effect. The caption folder travels in the environment, which a child gets at its start. For
 * races, processes are bound to one CPU that a spinning helper keeps busy.
 */
#include "child_client.h"

#include <QTemporaryDir>

#include <sched.h>

#include "platform/captions.h"

namespace kld::test {
namespace {
constexpr int kGenerousMs = 30000; // only a hung child takes this long
}

QString childProgramPath()
{
    return QStringLiteral(KLD_TEST_CHILD_PATH);
}

void isolateCaptions()
{
    // Static, so repeated calls give the same folder, which is removed when the process exits.
    static QTemporaryDir folder;
    qputenv(platform::kCaptionDirVariable, QFile::encodeName(folder.path()));
}

CaptionChild::CaptionChild(const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(childProgramPath(), arguments);
    m_ready = m_process.waitForStarted(kGenerousMs) && expectLine("ready");
}

CaptionChild::~CaptionChild()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kGenerousMs))
        killHard();
}

bool CaptionChild::rename(const QString &caption)
{
    m_process.write("rename " + caption.toUtf8() + '\n');
    return expectLine("renamed");
}

void CaptionChild::killHard()
{
    m_process.kill();
    m_process.waitForFinished(kGenerousMs);
}

bool CaptionChild::expectLine(const QByteArray &line)
{
    // Looks at what is already buffered before waiting for more. The time limit holds for each
    // wait, and a line that differs is used up.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kGenerousMs))
            return false;
    }
    return m_process.readLine().trimmed() == line;
}

OneBusyCpu::OneBusyCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        // Takes the lowest allowed CPU, 2 out of {2, 3}. If the query fails, m_cpu stays -1 and
        // pin does nothing.
        for (int cpu = 0; cpu < CPU_SETSIZE && m_cpu < 0; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                m_cpu = cpu;
        }
    }
    pin(m_spinner);
    // The spinner stops by itself after 120000 ms, even if this object never gets to kill it.
    m_spinner.start(childProgramPath(), {QStringLiteral("spin"), QString::number(kGenerousMs * 4)});
    m_spinner.waitForStarted(kGenerousMs);
}

OneBusyCpu::~OneBusyCpu()
{
    m_spinner.kill();
    m_spinner.waitForFinished(kGenerousMs);
}

void OneBusyCpu::pin(QProcess &process) const
{
    if (m_cpu < 0)
        return;
    // Captures a copy of the number, so the modifier doesn't need this object when it runs in the
    // child before the program is loaded.
    const int cpu = m_cpu;
    process.setChildProcessModifier([cpu] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    });
}

} // namespace kld::test
