#pragma once
// What the players' tests share: a private course folder, sound through SDL's disk driver (no
// waiting, samples into a private file) with the sound trace, a developer computer whose desktop
// is a private folder, and running a built player to its end.
#include "support/course_fixture.h"
#include "support/scoped_env.h"

#include "platform/process.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kld::test {

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QStringList linesOf(const QString &path)
{
    QStringList lines = readText(path).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class PlayerTest : public CourseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::shutdownSound(); // the driver is read when the audio subsystem starts
    }
    void TearDown() override { platform::shutdownSound(); }

    QStringList traced() const { return linesOf(tracePath()); }
    QString tracePath() const { return dir.filePath(QStringLiteral("trace.txt")); }

    // Runs a built player with its arguments; true when it ended within the bound.
    static bool runToEnd(const QString &program, const QStringList &arguments, int boundMs = 60000)
    {
        const platform::StartedProgram player =
            platform::startProgram(program, arguments, platform::WindowStyle::Hidden);
        return platform::waitForExit(player, boundMs);
    }

    QTemporaryDir dir;
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv noDelay{"SDL_DISKAUDIODELAY", "0"};
    ScopedEnv samples{"SDL_DISKAUDIOFILE", dir.filePath(QStringLiteral("samples.raw")).toUtf8()};
    ScopedEnv trace{platform::kSoundTraceVariable, dir.filePath(QStringLiteral("trace.txt")).toUtf8()};
};

// This computer is a developer computer, and its desktop (the XDG desktop folder) is private.
class DeveloperDesktop {
public:
    DeveloperDesktop()
    {
        QDir(m_config.path()).mkpath(QStringLiteral("desk"));
        QFile dirs(m_config.filePath(QStringLiteral("user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop()) + "\"\n");
    }
    QString desktop() const { return m_config.filePath(QStringLiteral("desk")); }
    QStringList log(const QString &fileName) const
    {
        return linesOf(desktop() + QLatin1Char('/') + fileName);
    }
    bool hasLog(const QString &fileName) const
    {
        return QFile::exists(desktop() + QLatin1Char('/') + fileName);
    }

private:
    QTemporaryDir m_config;
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", QFile::encodeName(m_config.path())};
    ScopedEnv m_developers{platform::kDeveloperComputersVariable,
                           platform::computerName().toUtf8()};
};

} // namespace kld::test
