// kld-makedata: builds the data file of a course folder from the course content in text form.
//
//   kld-makedata [--course DIR] [--data DIR] [--replace]
//   kld-makedata [--course DIR] --has-admin        (exit code 0 when there is an administrator)
//   kld-makedata [--course DIR] --first-admin      (reads the full name, the learner code and the
//                                                   password from standard input, one a line)
//
// The password comes from the installation settings; when none is set yet, a new random one is
// generated and written to the settings file (readable only by its owner).
#include "data_file_builder.h"
#include "first_admin.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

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

int addFirstAdminFromInput()
{
    QTextStream in(stdin);
    const QString name = in.readLine().trimmed();
    const int code = in.readLine().trimmed().toInt();
    const QString password = in.readLine();
    QString error;
    if (!tools::addFirstAdministrator(name, code, password, &error)) {
        std::fprintf(stderr, "kld-makedata: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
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
    const QCommandLineOption firstAdmin(QStringLiteral("first-admin"),
                                        QStringLiteral("Add the first administrator (input: name, code, password)."));
    const QCommandLineOption hasAdmin(QStringLiteral("has-admin"),
                                      QStringLiteral("Exit 0 when the course has an administrator."));
    parser.addOptions({course, dataDir, replace, firstAdmin, hasAdmin});
    parser.process(app);

    if (parser.isSet(course))
        qputenv(platform::kCourseDirVariable, parser.value(course).toUtf8());
    if (parser.isSet(firstAdmin))
        return addFirstAdminFromInput();
    if (parser.isSet(hasAdmin))
        return tools::hasAdministrator() ? 0 : 1;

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
