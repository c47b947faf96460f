// bench_data_getrs: one GetRS round trip (a fresh connection keyed from the installation's settings,
// one Users row read into a recordset, close) beside the same round trip on a plain SQLite copy of the
// same data file (same schema and rows: open, prepare, bind, read the row's columns, close), and, for
// comparison with earlier figures, on a plain file that holds only a two-column Users table.
// Aim: GetRS takes at most 5 times the plain copy's figure. Prints; never fails.
#include "data_file_builder.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shared/data/data_access.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 400;
constexpr double kAim = 5.0;

double medianMs(int rounds, const std::function<void()> &step)
{
    for (int i = 0; i < 20; ++i)
        step();   // warm-up: page cache, allocator
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void plainRoundTrip(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Users WHERE UserID = ?", -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, 1);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sqlite3_column_value(stmt, i);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A plain copy of the encrypted file: same schema, same rows.
bool exportPlain(const QByteArray &plainPath)
{
    sqlite3 *plain = nullptr;   // the data file's connections do not create files: make it here
    sqlite3_open(plainPath.constData(), &plain);
    sqlite3_exec(plain, "PRAGMA user_version = 0;", nullptr, nullptr, nullptr);
    sqlite3_close(plain);
    const auto connection = kld::data::openDataFile();
    const QByteArray sql = "ATTACH DATABASE '" + plainPath + "' AS plain KEY '';"
                           "SELECT sqlcipher_export('plain'); DETACH DATABASE plain;";
    char *message = nullptr;
    const int rc = sqlite3_exec(connection->handle(), sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "%s\n", message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv(kld::platform::kCourseDirVariable, dir.path().toUtf8());
    qunsetenv(kld::platform::kDataPasswordVariable);
    QString error;
    if (!kld::tools::makeCourseDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), false, &error)) {
        std::fprintf(stderr, "cannot build the data file: %s\n", qPrintable(error));
        return 0;
    }
    {
        kld::data::Recordset rs;
        kld::data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.AddNew();
        rs["UserID"] = 1;
        rs["FullName"] = QStringLiteral("John Smith");
        rs.Update();
    }
    const QByteArray plainPath = (dir.path() + QStringLiteral("/plain.db")).toUtf8();
    if (!exportPlain(plainPath)) {
        std::fprintf(stderr, "cannot make the plain copy\n");
        return 0;
    }

    const QByteArray smallPath = (dir.path() + QStringLiteral("/small.db")).toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open(smallPath.constData(), &db);
    sqlite3_exec(db, "CREATE TABLE Users (UserID INTEGER PRIMARY KEY, FullName TEXT);"
                     "INSERT INTO Users VALUES (1, 'John Smith');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const double getRs = medianMs(kRounds, [] {
        kld::data::Recordset rs;
        kld::data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {1});
        rs.Close();
    });
    const double plain = medianMs(kRounds, [&] { plainRoundTrip(plainPath); });
    const double small = medianMs(kRounds, [&] { plainRoundTrip(smallPath); });
    const double ratio = getRs / plain;
    std::printf("GetRS round trip (fresh keyed connection, one Users row): median %.3f ms over %d rounds\n",
                getRs, kRounds);
    std::printf("Same round trip on a plain SQLite copy of the file:       median %.3f ms\n", plain);
    std::printf("Same round trip on a plain one-table file:                median %.3f ms (ratio %.2f)\n",
                small, getRs / small);
    std::printf("Ratio to the plain copy %.2f (aim: at most %.0f) %s\n", ratio, kAim, ratio <= kAim ? "met" : "NOT MET");
    return 0;
}
