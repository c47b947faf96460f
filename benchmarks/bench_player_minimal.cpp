// The minimal player of bench_player: Qt Core and SDL2 only, like the course's players. It plays one
// recording from its resource bundle (kld_bench_minimal_player.rcc beside it) and ends.
#include "platform/runtime_error.h"
#include "platform/sound.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = app.arguments().value(1, QStringLiteral("HELLO"));
    try {
        return kld::platform::playResource(name) ? 0 : 2;
    } catch (const kld::platform::RuntimeError &) {
        return 3;
    }
}
