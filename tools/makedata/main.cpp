// kld-makedata: builds the data file of a course folder from the course content in text form.
//
//   kld-makedata [--course DIR] [--data DIR] [--replace]
//
// The password comes from the installation settings; when none is set yet, a new random one is
// generated and written to the settings file (readable only by its owner).
#include "data_file_builder.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace kld;

namespace {

QString ensurePassword()
{
    platform::InstallSettings settings = platform::installSettings();
    if (!settings.dataPassword.isEmpty())
        return settings.dataPassword;
    settings.dataPassword = platform::generatePassword();
    QString error;
    if (!platform::writeInstallSettings(settings, &error)) {
        std::fprintf(stderr, "kld-makedata: cannot write the settings: %s\n", qPrintable(error));
        return {};
    }
    return settings.dataPassword;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the course's data file."));
    parser.addHelpOption();
    const QCommandLineOption course(QStringLiteral("course"), QStringLiteral("The course folder."),
                                    QStringLiteral("dir"));
    const QCommandLineOption dataDir(QStringLiteral("data"), QStringLiteral("The course content."),
                                     QStringLiteral("dir"), QStringLiteral(KLD_DEFAULT_DATA_DIR));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Replace an existing data file (its progress is lost)."));
    parser.addOptions({course, dataDir, replace});
    parser.process(app);

    if (parser.isSet(course))
        qputenv(platform::kCourseDirVariable, parser.value(course).toUtf8());

    const QString password = ensurePassword();
    if (password.isEmpty())
        return 1;
    QString error;
    if (!tools::buildDataFile(parser.value(dataDir), platform::dataFilePath(), password,
                              parser.isSet(replace), &error)) {
        std::fprintf(stderr, "kld-makedata: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(platform::dataFilePath()));
    return 0;
}
