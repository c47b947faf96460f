#include "intro_fixture.h"

#include "intro_program.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "shared/forms/loaded_forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace kld::test {

QString introBundle()
{
    return QStringLiteral(KLDI_BUNDLE);
}

QString introProgram()
{
    return QStringLiteral(KLDI_PROGRAM);
}

QStringList traceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void IntroTest::SetUp()
{
    m_tracePath = course.path() + QStringLiteral("/trace.txt");
    m_reportPath = course.path() + QStringLiteral("/main-program.json");
    m_traceEnv = std::make_unique<ScopedEnv>(platform::kSoundTraceVariable, QFile::encodeName(m_tracePath));
    m_driverEnv = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk");
    m_delayEnv = std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "0");
    m_audioFileEnv = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE",
                                                 QFile::encodeName(course.path() + QStringLiteral("/audio.raw")));
    m_reportEnv = std::make_unique<ScopedEnv>("KLD_TEST_CHILD_REPORT", QFile::encodeName(m_reportPath));
    platform::shutdownSound(); // the driver is read again at the next play
    ASSERT_TRUE(platform::useResourceBundle(introBundle()));
    forms::resetProgramEnded();
}

// The observer goes first, since it may refer to locals of the finished test body. Deferred
// deletes are sent explicitly because no event loop runs here to carry them out. The environment
// members outlive this call, so sound still closes under the test's own settings.
void IntroTest::TearDown()
{
    intro::setPlayObserver({});
    forms::endProgram(); // unloads what the test left loaded
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::resetProgramEnded();
    platform::shutdownSound();
}

void IntroTest::installMainStandIn()
{
    const QString path = platform::programPath(QString::fromLatin1(intro::kMainProgram));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KLD_MAIN_STAND_IN), path));
    // The copy must be executable, or it could not be started as a program.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QJsonObject IntroTest::mainStandInReport(int boundMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(m_reportPath) && clock.elapsed() < boundMs)
        QThread::msleep(20);
    QFile report(m_reportPath);
    if (!report.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(report.readAll()).object();
}

void IntroTest::clearTrace() const
{
    // Without the file, the next trace reads as empty until something is traced again.
    QFile::remove(m_tracePath);
}

} // namespace kld::test
