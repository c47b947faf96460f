/*
 * Carries a player from command line to sound. runPlayer() takes the course lock, builds the
 * request from the arguments and passes it to serve, which can play it through a PlayerSystem.
 * PlayWave() sends each recording through playOrMiss(), where the options decide what a missing
 * one leads to.
 */
#include "player_frame.h"

#include "platform/course_lock.h"
#include "platform/missing_log.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"

#include <exception>

namespace kld::players {

namespace {

const QString kReminder = QStringLiteral("$Reminder");

bool holdsControlCharacter(const QString &text)
{
    // Besides control characters such as tab and newline, this catches the Unicode line and
    // paragraph separators, which have categories of their own.
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

// Only blanks are trimmed: the caller's line is the request, and a tab in it is refused anyway.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    // last is one past the final character kept; a text of blanks alone ends with first equal to
    // last and gives an empty string.
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::optional<QString> requestFromArguments(const QStringList &arguments)
{
    const QString request = trimBlanks(arguments.join(QLatin1Char(' ')));
    // The length is taken after trimming, so outer blanks do not count: 512 characters pass, 513
    // do not. An empty request passes too.
    if (request.size() > kMaxRequestLength || holdsControlCharacter(request))
        return std::nullopt;
    return request;
}

std::optional<QString> requestFromCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    return requestFromArguments(arguments);
}

PlayerSystem::PlayerSystem() : PlayerSystem(Options{}) {}

PlayerSystem::PlayerSystem(MissingRecording missing) : PlayerSystem(Options{missing, {}, {}}) {}

PlayerSystem::PlayerSystem(Options options) : m_options(std::move(options)) {}

void PlayerSystem::PlayWave(const QString &name, const QString &next)
{
    // When a miss is raised here, the exception leaves PlayWave() and next is not played.
    playOrMiss(name);
    if (!next.isEmpty())
        playOrMiss(next);
}

void PlayerSystem::playOrMiss(const QString &name)
{
    if (platform::hasResource(name)) {
        m_sound.playResource(name);
        return;
    }
    switch (m_options.missing) {
    case MissingRecording::Skip:
        return;
    case MissingRecording::Log:
        CreateMissingWavList(name);
        return;
    case MissingRecording::LogThenReminder:
        CreateMissingWavList(name);
        // Played directly rather than through playOrMiss(), which would call itself without end if
        // the reminder were missing.
        m_sound.playResource(kReminder); // raises 326 when the player lacks it too
        return;
    case MissingRecording::Raise:
        break;
    }
    throw platform::RuntimeError(platform::err::ResourceNotFound);
}

void PlayerSystem::CreateMissingWavList(const QString &name) const
{
    if (m_options.logFileName.isEmpty())
        return;
    // Calling an empty std::function would throw, so a log without a prefix gets an empty string
    // instead.
    const QString prefix = m_options.logLinePrefix ? m_options.logLinePrefix() : QString();
    platform::noteMissingRecording(m_options.logFileName, name, prefix);
}

QString PlayerSystem::GetPCName()
{
    return platform::computerName();
}

int runPlayer(int argc, char **argv, const std::function<void(const QString &request)> &serve)
{
    platform::holdCourseOpenLock();
    const std::optional<QString> request = requestFromCommandLine(argc, argv);
    // Returning before serve is called means a refused request never gets as far as publishing a
    // caption.
    if (!request)
        return 0;
    try {
        // Unwinding destroys what serve holds on its stack, a PlayerWindow included, so a failed
        // request does not leave its caption behind.
        serve(*request);
    } catch (const std::exception &) {
        // A player's failures go unnoticed by the learner: the caller simply hears nothing more.
    }
    return 0;
}

} // namespace kld::players
