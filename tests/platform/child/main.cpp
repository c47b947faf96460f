// A helper program for the platform tests that need a second process.
//
//   (KLD_TEST_CHILD_REPORT set)   writes its arguments and window style there as JSON, exits
//   form <caption>                a hidden widget form with that caption; then reads commands
//   core <caption>                the same caption without widgets, as a player publishes it
//   course                        a program of the course (its CourseApplication) that takes
//                                 commands, holding the course's open lock meanwhile
//   hold <caption> <ms>           publishes the caption for ms milliseconds, then exits
//   spawn <caption> <ms>          starts "hold <caption> <ms>" with startProgram, prints its pid, exits
//   sleep <ms>                    exits after ms milliseconds
//   spin <ms>                     keeps a CPU busy for ms milliseconds, then exits
//   claim <claim> <caption>...    an InstanceClaim: prints "claimed", "another" or "failed", then
//                                 holds the claim until "quit" or the end of input
//
// Commands on standard input (form, core and course): "rename <caption>", "quit". Each is answered with a
// line once it has taken effect; end of input quits.
#include "platform/captions.h"
#include "platform/process.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using namespace kld::platform;

namespace {

int writeReport(const QString &path, const QStringList &arguments)
{
    QJsonObject report{
        {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)},
        {QStringLiteral("styleVariable"), qEnvironmentVariable(kWindowStyleVariable)},
        {QStringLiteral("startupStyle"), windowStyleName(startupWindowStyle())},
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QJsonDocument(report).toJson());
    return file.commit() ? 0 : 2;
}

void say(const char *line)
{
    std::cout << line << std::endl;
}

// Answers commands until "quit" or the end of input.
int serve(const std::function<void(const QString &)> &rename)
{
    say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        if (command == QLatin1String("quit"))
            break;
        if (command.startsWith(QLatin1String("rename "))) {
            rename(command.mid(7));
            say("renamed");
        }
    }
    return 0;
}

int hiddenForm(int argc, char **argv, const QString &caption)
{
    QApplication app(argc, argv);
    QWidget form;
    publishCaption(&form);
    setFormCaption(&form, caption);
    return serve([&form](const QString &title) { setFormCaption(&form, title); });
}

int coreCaption(int argc, char **argv, const QString &caption)
{
    QCoreApplication app(argc, argv);
    ScopedCaption published(caption);
    return serve([&published](const QString &title) { published.rename(title); });
}

int claimInstance(const QString &claim, const QStringList &captions)
{
    const InstanceClaim start(captions, claim);
    switch (start.outcome()) {
    case InstanceClaim::Outcome::Claimed:
        say("claimed");
        break;
    case InstanceClaim::Outcome::AnotherRuns:
        say("another");
        break;
    case InstanceClaim::Outcome::SearchFailed:
        say("failed");
        break;
    }
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
    }
    return 0;
}

int spawnHolder(const QString &caption, const QString &ms)
{
    const StartedProgram holder = startProgram(QCoreApplication::applicationFilePath(),
                                               {QStringLiteral("hold"), caption, ms},
                                               WindowStyle::Hidden);
    std::cout << holder.pid() << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (qEnvironmentVariableIsSet("KLD_TEST_CHILD_REPORT"))
        return writeReport(qEnvironmentVariable("KLD_TEST_CHILD_REPORT"), arguments);

    const QString mode = arguments.value(0);
    const QString caption = arguments.value(1);
    if (mode == QLatin1String("form"))
        return hiddenForm(argc, argv, caption);
    if (mode == QLatin1String("core"))
        return coreCaption(argc, argv, caption);
    if (mode == QLatin1String("course")) {
        CourseApplication app(argc, argv);
        return serve([](const QString &) {});
    }
    if (mode == QLatin1String("hold")) {
        ScopedCaption published(caption);
        QThread::msleep(arguments.value(2).toULong());
        return 0;
    }
    if (mode == QLatin1String("spawn")) {
        QCoreApplication app(argc, argv);
        return spawnHolder(caption, arguments.value(2));
    }
    if (mode == QLatin1String("spin")) {
        QElapsedTimer clock;
        clock.start();
        const qint64 ms = qint64(arguments.value(1).toULong());
        unsigned long turns = 0;
        while (clock.elapsed() < ms)
            turns = turns + 1;
        return turns == 0 ? 1 : 0;
    }
    if (mode == QLatin1String("claim"))
        return claimInstance(caption, arguments.mid(2));
    if (mode == QLatin1String("sleep")) {
        QThread::msleep(arguments.value(1).toULong());
        return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 1;
}
