// worddrop_course_tool: reads and sets a learner's values in an installed course's data file, for
// the end-to-end runs of the word-drop game (run_game.sh). The course folder is $KLD_COURSE_DIR.
//
//   worddrop_course_tool get <user id> <column>           prints the value ("" for Null)
//   worddrop_course_tool set <user id> <column> <number>  stores a whole number
//   worddrop_course_tool first-user                        prints the id of the lowest user
#include "shared/data/data_access.h"
#include "platform/runtime_error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace kld;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        data::Recordset rs;
        if (args.value(0) == QLatin1String("first-user")) {
            data::GetRS(QStringLiteral("SELECT UserID FROM Users ORDER BY UserID"), rs);
            if (rs.RecordCount() == 0)
                return 1;
            std::printf("%s\n", qPrintable(rs.value(QStringLiteral("UserID")).toString()));
            return 0;
        }
        const auto id = data::parseId(args.value(1));
        if (!id || args.size() < 3)
            return 2;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {*id});
        if (rs.RecordCount() == 0)
            return 1;
        if (args.value(0) == QLatin1String("get")) {
            std::printf("%s\n", qPrintable(rs.value(args.value(2)).toString()));
            return 0;
        }
        if (args.value(0) == QLatin1String("set") && args.size() == 4) {
            rs[args.value(2)] = args.value(3).toLongLong();
            rs.Update();
            return 0;
        }
    } catch (const platform::RuntimeError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
