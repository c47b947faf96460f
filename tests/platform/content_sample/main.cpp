// The sample program of the content pipeline: a player that carries the ten recordings and three
// pictures of content_sample.list in its bundle (content_sample.rcc beside it).
//
//   content_sample play <name> [<next>]   plays name (then next); exit 0 when played, 2 when there
//                                         was no sound device, 3 for a missing name (error 326)
//   content_sample sequence <name>...     plays each name by a play of its own, as a program that
//                                         speaks several times does; exit status as for play
//   content_sample names                  prints every resource name, one a line
//   content_sample card                   prints 1 when a sound card is available, else 0
//   content_sample demo                   loads every name the program asks for, plays the prompt
#include "sample_resources.h"

#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace kld::platform;
namespace res = kld::content_sample::res;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    try {
        if (command == QLatin1String("play") && (args.size() == 2 || args.size() == 3))
            return playResource(args.at(1), args.value(2)) ? 0 : 2;
        if (command == QLatin1String("sequence") && args.size() >= 2) {
            bool played = true;
            for (const QString &name : args.mid(1))
                played = playResource(name) && played;
            return played ? 0 : 2;
        }
        if (command == QLatin1String("names")) {
            for (const QString &name : resourceNames())
                std::printf("%s\n", name.toUtf8().constData());
            return 0;
        }
        if (command == QLatin1String("card")) {
            std::printf("%d\n", soundCardAvailable() ? 1 : 0);
            return 0;
        }
        if (command == QLatin1String("demo")) {
            for (const QString &name : res::askedNames())
                std::printf("%s: %lld bytes\n", name.toUtf8().constData(),
                            static_cast<long long>(loadResource(name).size()));
            playResource(res::EnterPassword, res::Pause75);
            return 0;
        }
    } catch (const RuntimeError &e) {
        std::fprintf(stderr, "content_sample: %s\n", e.what());
        return e.number() == err::ResourceNotFound ? 3 : 1;
    }
    std::fprintf(stderr, "usage: content_sample play <name> [<next>] | sequence <name>... | names | card | demo\n");
    return 64;
}
