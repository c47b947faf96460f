// Prints the cost of one GetRS round trip on a fresh connection (key, one Users row, close) beside
// the cost of the same round trip on a plain, unencrypted SQLite file. The key derivation is paid once
// per process, so it shows only in the first round trip.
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

double medianMs(int rounds, const std::function<void()> &step)
{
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
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv(kld::platform::kCourseDirVariable, dir.path().toUtf8());
    const QString password = kld::platform::generatePassword();
    qputenv(kld::platform::kDataPasswordVariable, password.toUtf8());
    QString error;
    if (!kld::tools::buildDataFile(QStringLiteral(KLD_SOURCE_DATA_DIR), kld::platform::dataFilePath(),
                                   password, false, &error)) {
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
    sqlite3 *db = nullptr;
    sqlite3_open(plainPath.constData(), &db);
    sqlite3_exec(db, "CREATE TABLE Users (UserID INTEGER PRIMARY KEY, FullName TEXT);"
                     "INSERT INTO Users VALUES (1, 'John Smith');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const int rounds = 300;
    const double getRs = medianMs(rounds, [] {
        kld::data::Recordset rs;
        kld::data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {1});
        rs.Close();
    });
    const double plain = medianMs(rounds, [&] { plainRoundTrip(plainPath); });
    std::printf("GetRS round trip on a fresh encrypted connection: median %.3f ms over %d rounds "
                "(aim: at most 2 ms)\n", getRs, rounds);
    std::printf("Same round trip on a plain SQLite file:           median %.3f ms\n", plain);
    return 0;
}
