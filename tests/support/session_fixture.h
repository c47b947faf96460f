#pragma once
// A learner's session with the installed programs: a data file with users, the hand-over row the
// main program's logon writes, and the sound trace of every program the session starts.
#include "platform/process.h"
#include "support/data_fixture.h"
#include "support/scoped_env.h"
#include "support/session.h"

#include <QString>
#include <QStringList>

namespace kld::test {

// The environment of the session's programs: the test's X server, the sound trace, SDL's dummy
// driver, and no D-Bus session bus (which Xvfb has none of).
class SessionEnvironment {
public:
    SessionEnvironment(const LearnerScreen &screen, const QString &tracePath);

private:
    ScopedEnv m_display;
    ScopedEnv m_platform;
    ScopedEnv m_audio;
    ScopedEnv m_trace;
    ScopedEnv m_noBus;
};

class SessionTest : public DataFileTest {
protected:
    // Skips the test where Xvfb or xdotool is not installed; a derived SetUp returns when IsSkipped().
    void SetUp() override;

    // Starts the installed main program and logs on with the password (letters and digits) typed key
    // by key, Return last; returns once the logon has thanked the learner (the password was right).
    platform::StartedProgram logOn(const LearnerScreen &screen, const QString &password);

    // A row of Users.
    void addUser(qint64 id, const QString &name, long code, bool admin);
    // The hand-over row that names the last user who logged on.
    void setLastUser(const QString &name, qint64 id);
    // The recordings played so far, in order (KLD_SOUND_TRACE set to tracePath).
    QStringList trace() const;

    const QString tracePath = course.path() + QStringLiteral("/trace.txt");
};

} // namespace kld::test
