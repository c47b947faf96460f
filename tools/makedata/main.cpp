// kld-makedata: builds the data file of a course folder from the course content in text form.
//
//   kld-makedata [--course DIR] [--data DIR] [--replace]
//   kld-makedata [--course DIR] --has-admin        (exit status 0: there is an administrator,
//                                                   1: there is none, 2: the data file cannot be read)
//   kld-makedata [--course DIR] --first-admin      (reads the full name, the learner code and the
//                                                   password from standard input, one a line)
//
// A new course gets a new random password; it goes into the private settings file, with the data
// file's derived key, only once the new data file has been made. An existing password is never
// changed, and a settings file that cannot be read leaves the data file and the settings as they are.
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

enum ExitStatus { Success = 0, Failure = 1, Unreadable = 2 };

int report(const QString &message, int status = Failure)
{
    std::fprintf(stderr, "kld-makedata: %s\n", qPrintable(message));
    return status;
}

int buildCommand(const QString &dataDir, bool replace)
{
    QString error;
    if (!tools::makeCourseDataFile(dataDir, replace, &error))
        return report(error);
    std::printf("%s\n", qPrintable(platform::dataFilePath()));
    return Success;
}

int hasAdminCommand()
{
    QString error;
    switch (tools::administratorState(&error)) {
    case tools::AdministratorState::Present:
        return Success;
    case tools::AdministratorState::Absent:
        return Failure;
    case tools::AdministratorState::Unknown:
        break;
    }
    return report(error, Unreadable);
}

int firstAdminCommand()
{
    QTextStream in(stdin);
    tools::FirstAdministrator admin;
    admin.fullName = in.readLine().trimmed();
    admin.learnerCode = in.readLine().trimmed().toInt();
    admin.password = in.readLine();
    QString error;
    if (!tools::addFirstAdministrator(admin, &error))
        return report(error);
    return Success;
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
                                      QStringLiteral("Exit 0 when the course has an administrator, 1 when "
                                                     "it has none, 2 when its data file cannot be read."));
    parser.addOptions({course, dataDir, replace, firstAdmin, hasAdmin});
    parser.process(app);

    // The tool works on the installation's own settings, never on the tests' overrides.
    qunsetenv(platform::kDataPasswordVariable);
    if (parser.isSet(course)) {
        if (parser.value(course).trimmed().isEmpty())
            return report(QStringLiteral("--course names no folder."));
        qputenv(platform::kCourseDirVariable, parser.value(course).toUtf8());
    }
    if (parser.isSet(firstAdmin))
        return firstAdminCommand();
    if (parser.isSet(hasAdmin))
        return hasAdminCommand();
    return buildCommand(parser.value(dataDir), parser.isSet(replace));
}
