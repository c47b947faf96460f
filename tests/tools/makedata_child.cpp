// Stands in for a process that is killed in the middle of its work on a course's data file:
//
//   kld_test_makedata_child replace <step> <data dir>   replaces the data file as kld-makedata does
//                                                        and is killed right after the given step
//   kld_test_makedata_child crash-writing               is killed in the middle of a large write,
//                                                        leaving the file's journal behind
//
// The course folder comes from KLD_COURSE_DIR.
#include "data_file_builder.h"
#include "shared/data/data_access.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace kld;

namespace {

int replaceAndStop(const QString &stopAfter, const QString &dataDir)
{
    const QStringList steps = {"Built", "OldFileLocked", "Prepared", "Placed"};
    const int stop = int(steps.indexOf(stopAfter));
    QString error;
    tools::makeCourseDataFile(dataDir, true, &error, [stop](tools::PlacingStep step) {
        if (int(step) == stop)
            std::raise(SIGKILL);
    });
    std::fprintf(stderr, "not stopped: %s\n", qPrintable(error));
    return 1;
}

int crashWriting()
{
    const auto connection = data::openDataFile();
    // A small page cache makes the write spill into the file before it commits.
    connection->execute(QStringLiteral("PRAGMA cache_size = 2;"));
    connection->execute(QStringLiteral("BEGIN;"));
    connection->execute(QStringLiteral("UPDATE UsysSec SET PrefsTableName = 'Half written';"));
    for (int i = 0; i < 400; ++i)
        connection->execute(QStringLiteral("INSERT INTO Users (UserID, FullName) VALUES (%1, '%2');")
                                .arg(1000 + i)
                                .arg(QString(200, QLatin1Char('x'))));
    std::raise(SIGKILL);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("replace"))
        return replaceAndStop(args[2], args[3]);
    if (args.size() == 2 && args[1] == QLatin1String("crash-writing"))
        return crashWriting();
    return 2;
}
