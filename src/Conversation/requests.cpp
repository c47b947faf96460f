/*
 * Carries out requests by starting other programs. start() records the command line and launches;
 * startPlayer() wraps it for speech that may be left out, and waitForPlayer() then holds the
 * caller until that speech has ended. Prompts, pauses and word lists go through System::PlayWave
 * instead. state() supplies the studied language and the player name, and receives the last
 * command line and message text.
 */
#include "requests.h"

#include "conversation_mbox.h"
#include "conversation_state.h"
#include "kldres_names.h"
#include "lesson_form.h"
#include "system.h"
#include "utilities.h"

#include "platform/captions.h"
#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/wait.h"
#include "shared/forms/controls.h"
#include "shared/forms/steps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

namespace kld::conversation {

using platform::RuntimeError;
using platform::StartedProgram;
using platform::WindowStyle;

namespace {

StartedProgram start(const char *program, const QString &argument, WindowStyle style)
{
    const QString file = QString::fromLatin1(program);
    // Recorded before the launch, so it names the attempted request even when startProgram throws.
    state().LastCommandLine = file + QLatin1Char(' ') + argument;
    return platform::startProgram(platform::programPath(file), {argument}, style);
}

// A player that cannot be started is reported the first time and left out: the form goes on without
// what it would have said, and the learner can always leave it.
StartedProgram startPlayer(const char *program, const QString &argument, WindowStyle style)
{
    try {
        return start(program, argument, style);
    } catch (const RuntimeError &e) {
        QStringList &reported = state().PlayersNotStarted;
        const QString name = QString::fromLatin1(program);
        if (!reported.contains(name)) {
            reported << name;
            platform::showSystemMessage(
                QStringLiteral("Error # %1 %2: %3").arg(e.number()).arg(e.description(), name));
        }
        return {};
    }
}

// A number is said from the recording named with apostrophes ("'12'").
QString numberRecording(const QString &word)
{
    bool numeric = false;
    // Only the success flag matters; the number itself is dropped. "12" becomes "'12'", while
    // "house" and an empty word fail the conversion and come back unchanged.
    word.toDouble(&numeric);
    return numeric ? QLatin1Char('\'') + word + QLatin1Char('\'') : word;
}

bool anotherMainProgramShows()
{
    using platform::CaptionScope;
    // OtherProcesses leaves out this program's own windows, which must not end the wait in
    // ReturnToMainProgram.
    return platform::captionExists(QStringLiteral("KLD"), CaptionScope::OtherProcesses)
        || platform::captionExists(QStringLiteral("KLD_Logon"), CaptionScope::OtherProcesses);
}

} // namespace

WaitBounds &waitBounds()
{
    // One object for the whole run, returned by reference: changing a bound affects later waits
    // that read it.
    static WaitBounds bounds;
    return bounds;
}

bool IsWindowOpen(const QString &caption)
{
    return platform::captionFoundOrReported(caption, [](const QString &message) {
        state().MessageText = message;
        ShowMBox();
    });
}

void yieldToEvents()
{
    forms::letEventsRun(nullptr);
}

bool waitForPlayer(const StartedProgram &player, const QString &caption, int boundMs)
{
    const platform::TickHold hold;
    // One deadline covers both waits. With a bound of 30000 ms and a player that exits after
    // 12000, the caption wait gets the remaining 18000. A player that outlasts the bound gives
    // false without the caption being looked at.
    const QDeadlineTimer deadline(boundMs);
    if (!platform::waitForExit(player, boundMs))
        return false;
    // Another player may still speak under the same caption (an unawaited word): that too is waited for.
    platform::CaptionWait wait;
    wait.boundMs = int(std::max<qint64>(deadline.remainingTime(), 0));
    wait.processEvents = false;
    return platform::waitWhileCaption(caption, wait);
}

void PlayPrompt(const QString &english, const QString &spanish)
{
    System services;
    services.PlayWave(spanishInterface() ? spanish : english);
    yieldToEvents();
    services.PlayWave(QString::fromLatin1(kldres::Pause10));
    state().Busy = false;
}

void PlayLastItemPrompt()
{
    System().PlayWave(QString::fromLatin1(kldres::Pause150));
    PlayPrompt(QString::fromLatin1(kldres::LastItem), QString::fromLatin1(kldres::LastItem_S));
}

void SpeakWordList(const QStringList &words)
{
    System services;
    const QString first = numberRecording(words.value(0));
    services.PlayWave(QString::fromLatin1(kldres::Pause150));
    // Tested after the pause, so the pause is heard even when no word follows.
    if (first == QLatin1String("None") || state().MessageAnswer)
        return;
    services.PlayWave(first.toUpper());
    // At most five words are said: the first above in capitals, indexes 1 to 4 here in lower case.
    // Skipped entries still use up their place.
    for (qsizetype i = 1; i < std::min<qsizetype>(words.size(), 5); ++i) {
        const QString &word = words.at(i);
        if (!word.isEmpty() && word != QLatin1String("no word provided"))
            services.PlayWave(numberRecording(word.toLower()));
    }
}

void SayLevelNumber(const QString &level)
{
    const char *player = spanishInterface() ? kSpanishNumbers : kEnglishNumbers;
    PlayPrompt(QString::fromLatin1(kldres::Level), QString::fromLatin1(kldres::Level_S));
    // A short pause between the word and the number, in both interfaces.
    PlayPrompt(QString::fromLatin1(kldres::Pause2), QString::fromLatin1(kldres::Pause2));
    const StartedProgram numbers = startPlayer(player, level.trimmed(), WindowStyle::NormalFocus);
    waitForPlayer(numbers, QString::fromLatin1(kNumbersCaption), waitBounds().player);
}

void StartCompliments(int sentence)
{
    auto &s = state();
    // Built in the shared MessageText, replacing what was there; LearningLanguage 2 and sentence 3
    // give "2,3".
    s.MessageText = QStringLiteral("%1,%2").arg(s.LearningLanguage).arg(sentence);
    const StartedProgram player = startPlayer(kComplimentPlayer, s.MessageText, WindowStyle::NormalFocus);
    waitForPlayer(player, QString::fromLatin1(kComplimentsCaption), waitBounds().player);
}

void RunSpeakerAndWait(const QString &argument)
{
    // Kept as a named local because startPlayer gets a bare pointer into these bytes.
    const QByteArray player = state().PlayerName.toLatin1();
    const StartedProgram speaker = startPlayer(player.constData(), argument.trimmed(), WindowStyle::Hidden);
    waitForPlayer(speaker, QString::fromLatin1(kSpeakerCaption), waitBounds().player);
}

void SpeakWord(QWidget *form, QString &word)
{
    StopIdleTimer();
    const char *player = state().EnglishStudied ? kEnglishSpeaker : kSpanishSpeaker;
    static const QString closingMarks = QStringLiteral(".,?!");
    static const QString openingMarks = QStringLiteral("¿¡");
    // "¿Qué?" becomes "¿Qué" here and "Qué" below. Emptiness is tested again there because a lone
    // "?" is empty after the chop, and front() needs a character.
    if (!word.isEmpty() && closingMarks.contains(word.back()))
        word.chop(1);
    if (!word.isEmpty() && openingMarks.contains(word.front()))
        word.remove(0, 1);
    if (QWidget *t1 = forms::control(form, QStringLiteral("T1")))
        setTag(t1, forms::controlValue(form, QStringLiteral("T1")));
    try {
        // Uses start() rather than startPlayer(), so a failure brings up no message.
        start(player, QStringLiteral("Sing_") + word, WindowStyle::Hidden);
    } catch (const RuntimeError &) {
        // A word that cannot be said is skipped.
    }
}

void SpeakInfinitive(QWidget *form, int index)
{
    StopIdleTimer();
    if (auto *lesson = qobject_cast<LessonForm *>(form))
        lesson->SpeakPhrase(forms::controlValue(form, forms::arrayName(QStringLiteral("Infinitive"), index)));
}

ResourceAnswer ExtractResourceFile(const QString &name, QString &path, const QString &kind)
{
    // Set before the request, so path is filled even for NotHeld or an exception; only Written
    // says that the file holds this resource.
    path = kldres::handOverFile();
    const QString prefix = kind == QLatin1String("Txt") ? QStringLiteral("Txt_") : QStringLiteral("Pic_");
    // start() is called directly so that a failed launch reaches the caller; startPlayer() would
    // swallow the exception.
    const StartedProgram resources = start(kResourceProgram, prefix + name, WindowStyle::NormalFocus);
    {
        const platform::TickHold hold;
        if (!platform::waitForExit(resources, waitBounds().resource))
            throw RuntimeError(platform::err::ResourceNotFound, QStringLiteral("KLDRES did not answer in time"));
    }
    // A missing exit code counts as -1 and throws, like any code other than 0 and 2.
    switch (resources.exitCode().value_or(-1)) {
    case 0:
        return ResourceAnswer::Written;
    case 2:
        return ResourceAnswer::NotHeld;
    default:
        throw RuntimeError(platform::err::PathFileAccess);
    }
}

void ReturnToMainProgram()
{
    StartedProgram mainProgram;
    try {
        mainProgram = start(kMainProgram, QStringLiteral("Show Switchboard"), WindowStyle::NormalFocus);
    } catch (const RuntimeError &) {
        return; // nothing to wait for
    }
    yieldToEvents();
    const platform::TickHold hold;
    const QDeadlineTimer deadline(waitBounds().mainProgram);
    // The windows are tested first, so a main program already showing ends the wait at once.
    // Otherwise waitForExit paces the loop and the test is repeated about every 50 ms.
    while (!anotherMainProgramShows() && !deadline.hasExpired() && !platform::programEndRequested()) {
        // Returns early once the started main program has ended (it refused to start, or failed).
        if (platform::waitForExit(mainProgram, 50))
            break;
    }
}

} // namespace kld::conversation
