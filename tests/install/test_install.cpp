// The course folder as `cmake --install` lays it out, and the menu entries with their links; the
// folders it refuses; the uninstaller's removal of what it installed.
#include "course_removal.h"
#include "platform/course_marker.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "shared/data/connection.h"
#include "shared/data/recordset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>

using namespace kld;

namespace {

// group -> key -> raw value, as a desktop entry file holds them.
using DesktopEntry = QMap<QString, QMap<QString, QString>>;

// A file that can't be opened gives an empty map, so each later lookup yields an empty string and
// the caller's comparison fails there. Values stay raw because Exec and TryExec are decoded by
// different rules afterwards.
DesktopEntry readEntry(const QString &path)
{
    DesktopEntry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    // Starts empty, so a key that comes before the first header is filed under the empty group
    // name.
    QString group;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Taking off one character at each end turns "[Desktop Entry]" into "Desktop Entry". Other
        // lines split at their first '=', so "Exec=env KLD_COURSE_DIR=/x" gives the key Exec and a
        // value that keeps its own '='; a line without '=', or one that starts with it, is
        // skipped.
        if (line.startsWith(QLatin1Char('[')))
            group = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0)
            entry[group][line.left(eq)] = line.mid(eq + 1);
    }
    return entry;
}

// A string value's escapes (\s \n \t \r \\) undone.
QString unescapeString(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept; testing for it here
        // also keeps the read of the next character inside the string.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // Advancing i consumes the escaped character, so two backslashes and an n become a
        // backslash and an n, not a backslash and a newline. A character with no special meaning
        // stands for itself, which is also how a doubled backslash becomes one.
        const QChar next = value[++i];
        text += next == QLatin1Char('s') ? QChar(' ')
              : next == QLatin1Char('n') ? QChar('\n')
              : next == QLatin1Char('t') ? QChar('\t')
              : next == QLatin1Char('r') ? QChar('\r')
                                         : next;
    }
    return text;
}

// The command line a launcher reads from an Exec value: string escapes, then the quoting rules of
// Exec (inside double quotes a backslash escapes " ` $ \), then %% as a literal %.
QStringList execArguments(const QString &value)
{
    // The string escapes must go first, since they cover the whole value, quoted or not: "\\$HOME"
    // in the file becomes "\$HOME" here, and the loop below then reads \$ as a plain $.
    const QString text = unescapeString(value);
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty argument from no argument: "" sets it and adds an empty string, while a run
    // of several spaces leaves it false and adds nothing.
    bool started = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a backslash before any other character is kept as an ordinary one.
            // Taking the escaped character here, ahead of the test for a closing quote, lets \"
            // stay in the argument instead of ending it.
            if (c == QLatin1Char('\\') && i + 1 < text.size() && QStringLiteral("\"`$\\").contains(text[i + 1]))
                current += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // The text gathered so far isn't cleared, so quotes can open in the middle of an
            // argument: a"b c" is the single argument ab c.
            quoted = started = true;
        } else if (c == QLatin1Char(' ')) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no space after it to push it out.
    if (started)
        arguments << current;
    // Done once the arguments are split, quoted or not: 100%% becomes 100%, and a single % stays
    // as it is.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// The outcome of one child process. The exit code starts at -1, so that a value never filled in
// isn't read as success.
struct Finished {
    int exitCode = -1;
    QString output;
};

// The arguments go to the program as a list, with no shell between, so quotes, spaces and $ in the
// course's name arrive unchanged. The environment given replaces the inherited one entirely. A
// program that crashed is reported as -1.
Finished run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // CMake writes its errors to the error stream; merging the two lets the tests search one text
    // for refusals and notices.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Two minutes, in place of QProcess's default of 30 seconds, as a whole installation runs
    // within this call.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Every entry under root, relative, sorted; links listed and never followed.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    // Hidden is needed for names such as .kld-course and .kld-manifest, and System for links whose
    // target is gone; without them a leftover could escape the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, and the lists are compared as a whole, before against after.
    entries.sort();
    return entries;
}

// Makes the parent folders first, so a test can name a file deep inside a folder that doesn't
// exist yet.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// A file that can't be read gives the same empty string as an empty file, so a check for expected
// content fails in both cases.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Goes by the first four bytes, which passes over scripts that merely have the executable bit. The
// literal is in two pieces because the E of "ELF" would otherwise be read as another hex digit of
// \x7f.
bool isElf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

// Qt gives the target as an absolute path, so the expected one must be absolute too. The target
// needn't exist, and a plain copy of the file in the link's place doesn't pass.
bool isLinkTo(const QString &link, const QString &target)
{
    const QFileInfo info(link);
    return info.isSymLink() && info.symLinkTarget() == target;
}

// Gives each test its own temporary root with the course folder, the data home and the home folder
// beneath it. Child programs learn of these through the environment member; the test process
// changes its own variables only around direct calls into the platform code, and unsets them
// again.
class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is installed
        // relative to an empty root path.
        ASSERT_TRUE(root.isValid());
        // Paths are compared as text and the marker holds the canonical one, so a temporary folder
        // reached through a link would otherwise not match.
        const QString base = QDir(root.path()).canonicalPath();
        // A folder name that needs every kind of quoting in a menu entry.
        course = base + QStringLiteral("/The \"Course\" $HOME 100% José");
        // Neither this folder nor the course folder is created here. The installation has to make
        // them, and the refusal test takes the absence of this one as proof that no menu link was
        // written.
        dataHome = base + QStringLiteral("/data home");
        environment = QProcessEnvironment::systemEnvironment();
        // Sends the menu links and icons into the temporary root instead of the menu of whoever
        // runs the tests.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        // Also makes this the home folder that the refusal tests expect to be turned down.
        environment.insert(QStringLiteral("HOME"), base + QStringLiteral("/home"));
        // A password from the environment that must not end up in the installed settings; the
        // first test compares against it.
        environment.insert(QStringLiteral("KLD_DATA_PASSWORD"), QStringLiteral("NotUsed123"));
        // An inherited DESTDIR would be put in front of every installed path, and the course would
        // land somewhere other than where the tests look.
        environment.remove(QStringLiteral("DESTDIR"));
        // The test process reads the settings itself, so the variable is dropped here and only the
        // child programs see it.
        qunsetenv("KLD_DATA_PASSWORD");
    }

    // As scripts/run.sh installs: stripped.
    Finished install(const QString &buildDir)
    {
        // The prefix given here overrides the one the build was configured with, so a single build
        // can go into each test's own folder. Calling this twice in one test installs over the
        // first result.
        return run(QStringLiteral(KLD_CMAKE_COMMAND), {QStringLiteral("--install"), buildDir,
                                                       QStringLiteral("--prefix"), course, QStringLiteral("--strip")},
                   environment);
    }

    // The validator can print warnings and still exit with 0, so its output must be empty as well.
    void expectValidEntry(const QString &path)
    {
        const Finished validation = run(QStringLiteral(KLD_DESKTOP_FILE_VALIDATE), {path}, environment);
        EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
        EXPECT_TRUE(validation.output.trimmed().isEmpty()) << validation.output.toStdString();
    }

    // Deletes its folder and everything in it when the fixture is destroyed after each test, so
    // the tests needn't clean up files themselves.
    QTemporaryDir root;
    QString course;
    QString dataHome;
    QProcessEnvironment environment;
};

} // namespace

// One long run in which later steps depend on earlier ones: the row added to Users is what the
// second installation must keep, and the removal at the end works on the folder as both
// installations left it.
TEST_F(Installation, LaysOutTheCourseFolderAndLinksItsMenuEntry)
{
    const Finished first = install(QStringLiteral(KLD_BUILD_DIR));
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();

    // Every installed program is stripped of its symbols and debug information; the folder's size
    // is printed beside its aim.
    qint64 folderBytes = 0;
    int programs = 0;
    // Links are left out so that a file isn't counted again through each name that points to it;
    // hidden files do count towards the size.
    QDirIterator files(course, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        folderBytes += file.size();
        if (!file.isExecutable() || !isElf(file.filePath()))
            continue;
        ++programs;
        // With -W each section stays on one line. The names are searched as plain text, and
        // .symtab doesn't match .dynsym, which a dynamically linked program keeps after stripping.
        const Finished sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), file.filePath()},
                                      environment);
        EXPECT_EQ(sections.exitCode, 0) << sections.output.toStdString();
        EXPECT_FALSE(sections.output.contains(QLatin1String(".debug_info"))) << file.fileName().toStdString();
        EXPECT_FALSE(sections.output.contains(QLatin1String(".symtab"))) << file.fileName().toStdString(); // stripped
    }
    // Without a lower limit, a folder in which no program was found would pass the loop above
    // unchecked.
    EXPECT_GE(programs, 10);
    // The size is only printed; exceeding the aim doesn't fail the test. 178257920 bytes are
    // exactly 170 MiB and still count as met.
    const double mib = double(folderBytes) / (1024.0 * 1024.0);
    std::printf("[ figure ] installed course folder: %.1f MiB in all (aim: at most 170 MiB) %s\n", mib,
                mib <= 170 ? "met" : "NOT MET");

    for (const char *program : {"SRC/KLD.lge", "SRC/KLDSetup.lge"})
        EXPECT_TRUE(QFileInfo(course + QLatin1Char('/') + QLatin1String(program)).isExecutable()) << program;
    EXPECT_TRUE(QFileInfo::exists(course + QStringLiteral("/SRC/KLD.rcc")));

    // The settings hold a new password, readable by the owner only; the data file opens with it.
    qputenv(platform::kCourseDirVariable, QFile::encodeName(course));
    // Kept until after the second installation, to open the data file again and to compare with
    // the settings then.
    const platform::Secret password = platform::installSettings().dataPassword;
    EXPECT_EQ(password.size(), 10);
    EXPECT_NE(password.toText(), QStringLiteral("NotUsed123"));
    // The mask holds every read and write bit of group and others, so a single one of them set is
    // enough to fail.
    const QFile::Permissions access = QFile::permissions(platform::settingsFilePath());
    EXPECT_TRUE(access & QFile::ReadOwner);
    EXPECT_FALSE(access & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    {
        // The block closes the recordset and the connection before the installation runs again
        // over the same data file.
        auto connection = data::Connection::open(platform::dataFilePath(), password);
        data::Recordset users;
        users.Open(QStringLiteral("SELECT * FROM Users"), connection);
        EXPECT_EQ(users.RecordCount(), 0);   // the set-up names the first administrator
        // This row is the evidence for later: a data file made anew by the second installation
        // would hold no users, a kept one holds exactly this one.
        users.AddNew();
        users["UserID"] = 100;
        users["FullName"] = QStringLiteral("Kept Learner");
        users.Update();
    }

    // The marker names the folder's canonical path; the manifest lists what was installed, and the
    // rules of what the programs write.
    EXPECT_TRUE(platform::isMarkedCourseFolder(course));
    // Split into lines so that each expected entry must match a whole line; a longer path that
    // begins the same way wouldn't count.
    const QStringList manifest = fileText(course + QStringLiteral("/.kld-manifest")).split(QLatin1Char('\n'));
    for (const char *line : {"state complete", "file .kld-course", "file .kld-manifest", "file SRC/KLD.lge", "file SRC/KLD.rcc",
                             "file SRC/Remover.lge", "file bin/kld-makedata", "file share/applications/kld-course.desktop",
                             "file share/icons/hicolor/256x256/apps/kld-course.png", "rule settings.conf",
                             "rule SRC/KLDSDS.lge", "rule SRC/tmp/**", "rule .captions/**", "rule Problem No *.txt",
                             "rule .kld-running", "rule SRC/KLDC.lge", "rule share/kld/data/**"})
        EXPECT_TRUE(manifest.contains(QLatin1String(line))) << line;
    // That is the state the first step writes, so finding it here would mean that the finished
    // manifest hadn't replaced it.
    EXPECT_FALSE(manifest.contains(QStringLiteral("state installing")));

    // The menu entries, for the main program, the guided tour and the uninstaller, inside the
    // course folder; the menu folders get links.
    const QString entry = course + QStringLiteral("/share/applications/kld-course.desktop");
    const QString icon = course + QStringLiteral("/share/icons/hicolor/256x256/apps/kld-course.png");
    expectValidEntry(entry);
    const auto values = readEntry(entry)[QStringLiteral("Desktop Entry")];
    // The decoded command must be exactly three arguments: env, the variable with the course
    // folder, and the program. The folder's name has spaces, quotes, $ and %, so a mistake in any
    // layer of quoting shows up as a split or altered argument.
    EXPECT_EQ(execArguments(values.value(QStringLiteral("Exec"))),
              (QStringList{QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course, course + QStringLiteral("/SRC/KLD.lge")}));
    // TryExec is a plain path and not a command line, so only the string escapes are undone; the
    // quoting and %% rules don't apply.
    EXPECT_EQ(unescapeString(values.value(QStringLiteral("TryExec"))), course + QStringLiteral("/SRC/KLD.lge"));
    // A name without a path is looked up in the icon theme folders, which is why the icon needs a
    // link in the data home as well.
    EXPECT_EQ(values.value(QStringLiteral("Icon")), QStringLiteral("kld-course"));
    EXPECT_EQ(values.value(QStringLiteral("Name[es]")), QStringLiteral("El Método Quorvin"));
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/applications/kld-course.desktop"), entry));

    // The guided tour: in English, with the Spanish tour as an action.
    const QString tour = course + QStringLiteral("/share/applications/kld-course-kldi.desktop");
    expectValidEntry(tour);
    const DesktopEntry tourValues = readEntry(tour);
    // The part both languages share. The entry and its action start the same program and differ
    // only in the last argument.
    const QStringList introProgram{QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course,
                                   course + QStringLiteral("/SRC/KLDI.lge")};
    EXPECT_EQ(tourValues[QStringLiteral("Desktop Entry")].value(QStringLiteral("Name")), QStringLiteral("Using The Quorvin Method"));
    EXPECT_EQ(execArguments(tourValues[QStringLiteral("Desktop Entry")].value(QStringLiteral("Exec"))),
              introProgram + QStringList{QStringLiteral("Instructions")});
    EXPECT_EQ(tourValues[QStringLiteral("Desktop Action spanish")].value(QStringLiteral("Name")),
              QStringLiteral("Cómo usar El Método Quorvin"));
    EXPECT_EQ(execArguments(tourValues[QStringLiteral("Desktop Action spanish")].value(QStringLiteral("Exec"))),
              introProgram + QStringList{QStringLiteral("Instructions_S")});
    EXPECT_TRUE(QFileInfo(course + QStringLiteral("/SRC/KLDI.lge")).isExecutable());
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/applications/kld-course-kldi.desktop"), tour));

    // The uninstaller.
    const QString remover = course + QStringLiteral("/share/applications/kld-course-remover.desktop");
    expectValidEntry(remover);
    const auto removerValues = readEntry(remover)[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(removerValues.value(QStringLiteral("Name")), QStringLiteral("Remove The Quorvin Method"));
    EXPECT_EQ(removerValues.value(QStringLiteral("Name[es]")), QStringLiteral("Eliminar El Método Quorvin"));
    EXPECT_EQ(execArguments(removerValues.value(QStringLiteral("Exec"))),
              (QStringList{QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course, course + QStringLiteral("/SRC/Remover.lge")}));
    EXPECT_TRUE(QFileInfo(course + QStringLiteral("/SRC/Remover.lge")).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(course + QStringLiteral("/SRC/Remover.rcc")));
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/applications/kld-course-remover.desktop"), remover));

    // The whole list is compared, so an unexpected entry fails as well as a missing one. The names
    // come sorted, and '-' sorts before '.', which puts kld-course.desktop last.
    EXPECT_EQ(QDir(course + QStringLiteral("/share/applications")).entryList(QDir::Files),
              (QStringList{QStringLiteral("kld-course-kldc.desktop"), QStringLiteral("kld-course-kldi.desktop"),
                           QStringLiteral("kld-course-kldwd.desktop"),
                           QStringLiteral("kld-course-remover.desktop"),
                           QStringLiteral("kld-course.desktop")}));
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/icons/hicolor/256x256/apps/kld-course.png"), icon));

    // The word-drop game, which no program starts, has an entry of its own with its own icon.
    const QString game = course + QStringLiteral("/share/applications/kld-course-kldwd.desktop");
    expectValidEntry(game);
    const auto gameValues = readEntry(game)[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(execArguments(gameValues.value(QStringLiteral("Exec"))),
              (QStringList{QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course, course + QStringLiteral("/SRC/KLDWD.lge")}));
    EXPECT_EQ(gameValues.value(QStringLiteral("Icon")), QStringLiteral("kld-course-kldwd"));
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/applications/kld-course-kldwd.desktop"), game));
    EXPECT_TRUE(QFileInfo(course + QStringLiteral("/share/icons/hicolor/256x256/apps/kld-course-kldwd.png")).isFile());

    // The conversation course, which no program starts either.
    const QString conversation = course + QStringLiteral("/share/applications/kld-course-kldc.desktop");
    expectValidEntry(conversation);
    const auto conversationValues = readEntry(conversation)[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(execArguments(conversationValues.value(QStringLiteral("Exec"))),
              (QStringList{QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course, course + QStringLiteral("/SRC/KLDC.lge")}));
    EXPECT_EQ(conversationValues.value(QStringLiteral("Name[es]")), QStringLiteral("Curso de conversación"));
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/applications/kld-course-kldc.desktop"), conversation));

    // Installing again keeps the data file and its password.
    const Finished second = install(QStringLiteral(KLD_BUILD_DIR));
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    // A new password in the settings would no longer fit the data file that was kept.
    EXPECT_TRUE(platform::installSettings().dataPassword == password);
    {
        auto connection = data::Connection::open(platform::dataFilePath(), password);
        data::Recordset users;
        users.Open(QStringLiteral("SELECT * FROM Users"), connection);
        // The one user is the row added after the first installation.
        EXPECT_EQ(users.RecordCount(), 1);
    }
    // The tests can share one process, and a later one must not be pointed at this test's folder.
    qunsetenv(platform::kCourseDirVariable);

    // The uninstaller's removal takes the whole folder, and leaves only dangling links.
    const remover::RemovalPlan plan = remover::planRemoval(course);
    ASSERT_TRUE(plan.removable());
    // The message is evaluated only when the check fails, that is when the list has an element, so
    // front() isn't called on an empty one.
    EXPECT_TRUE(plan.kept.empty()) << plan.kept.front().path.toStdString();
    const remover::RemovalResult removal = remover::removeCourseFolder(plan);
    EXPECT_EQ(removal.outcome, remover::RemovalResult::Outcome::Removed) << removal.left.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(course));
    for (const QString &link : {dataHome + QStringLiteral("/applications/kld-course.desktop"),
                                dataHome + QStringLiteral("/applications/kld-course-remover.desktop"),
                                dataHome + QStringLiteral("/icons/hicolor/256x256/apps/kld-course.png")}) {
        // isSymLink looks at the link itself while exists follows it, so true here and false below
        // together mean a link whose target is gone.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
        EXPECT_FALSE(QFileInfo::exists(link)) << link.toStdString();
    }
}

// Installed under a umask that leaves folders open to the group, the course's folders still let
// only their owner write, and the programs accept the course.
TEST_F(Installation, FoldersAreTheOwnersWhateverTheUmask)
{
    // The strings after the script become $0, $1 and $2: cmake, the build folder and the course
    // folder. Quoted like this, the $HOME in the course's name isn't expanded. The umask applies
    // to this child alone; under 002 a folder made with default modes would be 775, writable by
    // the group.
    const Finished installed =
        run(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("umask 002 && exec \"$0\" --install \"$1\" --prefix \"$2\""),
             QStringLiteral(KLD_CMAKE_COMMAND), QStringLiteral(KLD_BUILD_DIR), course},
            environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    // The iterator doesn't return the folder it starts from, so the course folder itself is added
    // by hand.
    QStringList folders{course};
    QDirIterator walk(course, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        folders << walk.next();
    // Shows that the walk found folders inside the course, and so that the loop below has
    // something to check.
    EXPECT_GT(folders.size(), 3);
    for (const QString &folder : folders) {
        const QFile::Permissions access = QFile::permissions(folder);
        EXPECT_FALSE(access & (QFile::WriteGroup | QFile::WriteOther)) << folder.toStdString();
        // Without this bit the owner couldn't enter the folder, however strict the others are.
        EXPECT_TRUE(access & QFile::ExeOwner) << folder.toStdString();
    }
    qputenv(platform::kCourseDirVariable, QFile::encodeName(course));
    QString refused;
    // Calls the code the programs use, on the folder just installed; the text it fills in is shown
    // if it refuses.
    EXPECT_TRUE(platform::ensureTempFolder(&refused)) << refused.toStdString();
    qunsetenv(platform::kCourseDirVariable);
}

// Installs a small sample project instead of the course, because its entry has arguments and an
// action that put more strain on the quoting.
TEST_F(Installation, EntriesQuoteTheirArgumentsCarryActionsAndKeepTheUsersOwnFiles)
{
    // The user's own entry of that name is never replaced by a link.
    const QString own = dataHome + QStringLiteral("/applications/kld-course-sample.desktop");
    // Opening a file for writing makes no folders, and the user's entry has to be in place before
    // the installation reaches that name.
    ASSERT_TRUE(QDir().mkpath(dataHome + QStringLiteral("/applications")));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\n");
    }

    const QString build = root.path() + QStringLiteral("/sample build");
    // The project is configured and then installed directly, with no build step between. Its build
    // folder has a space in its name too.
    const Finished configure = run(QStringLiteral(KLD_CMAKE_COMMAND),
                              {QStringLiteral("-S"), QStringLiteral(KLD_DESKTOP_SAMPLE_DIR), QStringLiteral("-B"), build,
                               QStringLiteral("-G"), QStringLiteral(KLD_CMAKE_GENERATOR),
                               QStringLiteral("-DKLD_SOURCE_DIR=") + QStringLiteral(KLD_SOURCE_DIR)},
                              environment);
    ASSERT_EQ(configure.exitCode, 0) << configure.output.toStdString();
    const Finished installed = install(build);
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

    const QString entry = course + QStringLiteral("/share/applications/kld-course-sample.desktop");
    expectValidEntry(entry);
    const DesktopEntry values = readEntry(entry);
    const QStringList program = {QStringLiteral("env"), QStringLiteral("KLD_COURSE_DIR=") + course,
                                 course + QStringLiteral("/SRC/true")};
    // The last argument has all four characters that Exec escapes inside quotes, and a % as well.
    // Its single backslash takes four in the file: the string escapes make two of them, and the
    // quoting rules one. 100% is written there as 100%%.
    EXPECT_EQ(execArguments(values[QStringLiteral("Desktop Entry")].value(QStringLiteral("Exec"))),
              (program + QStringList{QStringLiteral("Instructions"), QStringLiteral("two words"),
                           QStringLiteral("say \"hi\" `now` $HOME back\\slash 100%")}));
    // The semicolon ends each item of a list value and is part of the raw text. The item names the
    // group "Desktop Action spanish" read below.
    EXPECT_EQ(values[QStringLiteral("Desktop Entry")].value(QStringLiteral("Actions")), QStringLiteral("spanish;"));
    EXPECT_EQ(values[QStringLiteral("Desktop Action spanish")].value(QStringLiteral("Name")),
              QStringLiteral("Instrucciones en español"));
    EXPECT_EQ(execArguments(values[QStringLiteral("Desktop Action spanish")].value(QStringLiteral("Exec"))),
              (program + QStringList{QStringLiteral("Instructions_S")}));
    EXPECT_EQ(values[QStringLiteral("Desktop Entry")].value(QStringLiteral("Icon")), QStringLiteral("kld-course-sample"));

    // Had the installation put its link there, this path would now be a link.
    EXPECT_FALSE(QFileInfo(own).isSymLink());
    EXPECT_TRUE(installed.output.contains(QStringLiteral("is no link: left as it is")));
    // The one name that was taken doesn't stop the rest: the icon still gets its link.
    EXPECT_TRUE(isLinkTo(dataHome + QStringLiteral("/icons/hicolor/256x256/apps/kld-course-sample.png"),
                         course + QStringLiteral("/share/icons/hicolor/256x256/apps/kld-course-sample.png")));
}

// A folder that holds other things is refused before anything is written: nothing of the course,
// no marker, no manifest, no menu link.
TEST_F(Installation, RefusesAFolderThatHoldsOtherThingsAndWritesNothing)
{
    // The course installs into bin and share itself, so these names show that a familiar folder
    // alone doesn't make the place a course.
    writeFile(course + QStringLiteral("/bin/mytool"), "tool");
    writeFile(course + QStringLiteral("/share/notes/important.txt"), "important");
    const QStringList before = treeOf(course);

    const Finished refused = install(QStringLiteral(KLD_BUILD_DIR));
    EXPECT_NE(refused.exitCode, 0);
    // The message, as CMake wraps it, names the folder and what it holds.
    const QString message = refused.output.simplified();
    // simplified() turns CMake's line breaks and indentation into single spaces. The course's name
    // has only single spaces, so it comes through unchanged and can be searched for.
    EXPECT_TRUE(message.contains(QStringLiteral("The course cannot be installed into ") + course)) << refused.output.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("it holds bin, share. Nothing was installed."))) << refused.output.toStdString();
    EXPECT_EQ(treeOf(course), before);
    // No test step made this folder, so any menu link would have brought it into being.
    EXPECT_FALSE(QFileInfo::exists(dataHome));

    // A marker of another folder (a course copied or moved here) is no course of this folder.
    writeFile(course + QStringLiteral("/.kld-course"), "/elsewhere\n");
    EXPECT_NE(install(QStringLiteral(KLD_BUILD_DIR)).exitCode, 0);
    // The marker's presence isn't enough; the path in it must be this folder's, and the refusal
    // again comes before any program is copied.
    EXPECT_FALSE(QFileInfo::exists(course + QStringLiteral("/SRC")));
}

// The home folder, the folders that hold it, "/" and the system's folders are refused, empty or
// not. The system's are tried as a staged installation, so that nothing could reach them.
TEST_F(Installation, RefusesTheHomeFolderAndTheSystemsFolders)
{
    const QString base = QDir(root.path()).canonicalPath();
    const QString home = base + QStringLiteral("/home");
    // The home folder is there but empty, so its refusal can't be due to what it holds.
    ASSERT_TRUE(QDir().mkpath(home));
    const QString stage = base + QStringLiteral("/stage");
    const struct {
        QString folder;
        bool staged;
    } cases[] = {
        {home, false},
        {base, false},
        {QStringLiteral("/"), true},
        {QStringLiteral("/usr/local"), true},
        {QStringLiteral("/opt"), true},
        {QStringLiteral("/var/lib"), true},
        {QStringLiteral("/etc/kld"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // A fresh copy for each case, so DESTDIR set for one doesn't carry over to the next.
        QProcessEnvironment env = environment;
        if (c.staged)
            env.insert(QStringLiteral("DESTDIR"), stage);
        const Finished refused = run(QStringLiteral(KLD_CMAKE_COMMAND),
                                     {QStringLiteral("--install"), QStringLiteral(KLD_BUILD_DIR), QStringLiteral("--prefix"), c.folder},
                                     env);
        EXPECT_NE(refused.exitCode, 0);
        // For "/" only the wording before the folder is compared; for the others the folder's name
        // must follow it.
        EXPECT_TRUE(refused.output.simplified().contains(QStringLiteral("The course cannot be installed into ")
                                                         + (c.folder == QLatin1String("/") ? QString() : c.folder)))
            << refused.output.toStdString();
        // With DESTDIR set, anything installed into /usr/local would have landed under this
        // folder, so its absence shows that nothing was written.
        EXPECT_FALSE(QFileInfo::exists(stage));
        EXPECT_EQ(treeOf(home), QStringList());
    }
}

// The check alone, as scripts/run.sh runs it before it makes the course folder.
TEST_F(Installation, TheCheckAloneRefusesWhatTheInstallationRefuses)
{
    const QString base = QDir(root.path()).canonicalPath();
    writeFile(base + QStringLiteral("/foreign/notes.txt"), "mine");
    QDir().mkpath(base + QStringLiteral("/empty"));
    // Makes the folder non-empty, so that acceptance rests on the marker below, which names this
    // very folder.
    writeFile(base + QStringLiteral("/installed/SRC/KLD.lge"), "program");
    writeFile(base + QStringLiteral("/installed/.kld-course"), (base + QStringLiteral("/installed\n")).toUtf8());
    QDir().mkpath(base + QStringLiteral("/home"));
    // Accepted are a path that doesn't exist yet, an empty folder and a course in its own place.
    // The base folder is refused as it holds the home folder.
    const struct {
        QString folder;
        bool accepted;
    } cases[] = {
        {base + QStringLiteral("/new/course"), true},
        {base + QStringLiteral("/empty"), true},
        {base + QStringLiteral("/installed"), true},
        {base + QStringLiteral("/foreign"), false},
        {base + QStringLiteral("/home"), false},
        {base, false},
        {QStringLiteral("/"), false},
        {QStringLiteral("/usr"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // CMake needs the -D definition ahead of -P, or the script would run without the folder's
        // name.
        const Finished check = run(QStringLiteral(KLD_CMAKE_COMMAND),
                                   {QStringLiteral("-DKLD_COURSE_FOLDER=") + c.folder, QStringLiteral("-P"),
                                    QStringLiteral(KLD_SOURCE_DIR "/cmake/KldCourseGuard.cmake")},
                                   environment);
        // Only zero or not zero matters, compared with what the case expects.
        EXPECT_EQ(check.exitCode == 0, c.accepted) << check.output.toStdString();
    }
    // The first case is accepted, and even then neither of its two missing levels is created.
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/new"))) << "the check makes nothing";
}

// The installation's first step marks the folder and lists the course's rules before anything
// else is installed: an installation that stops there leaves a folder the uninstaller takes as the
// course's, and whose own it removes.
TEST_F(Installation, AnInstallationStoppedAfterItsFirstStepLeavesACourseFolder)
{
    // The script lies beside the course folder, not in it, so it isn't among the things found
    // there. Both paths are filled in by one arg() call, so a % in the course's name can't be
    // taken for a placeholder.
    const QString script = root.path() + QStringLiteral("/first step.cmake");
    // The folder's name holds quotes and "$HOME": a bracket argument takes it as it stands.
    writeFile(script, QStringLiteral("include([=[%1/cmake/KldCourseGuard.cmake]=])\n"
                                     "kld_course_install_begin([=[%2]=] [=[%2]=] \"settings.conf;SRC/KLD.lge\")\n")
                          .arg(QStringLiteral(KLD_SOURCE_DIR), course)
                          .toUtf8());
    const Finished first = run(QStringLiteral(KLD_CMAKE_COMMAND), {QStringLiteral("-P"), script}, environment);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(platform::isMarkedCourseFolder(course));
    // section() from index 1 drops the manifest's first line and compares all the rest. The list
    // "settings.conf;SRC/KLD.lge" has become one rule line for each item, in the same order.
    EXPECT_EQ(fileText(course + QStringLiteral("/.kld-manifest")).section(QLatin1Char('\n'), 1),
              QStringLiteral("state installing\nrule settings.conf\nrule SRC/KLD.lge\n"));

    // Part of the programs installed, and a file of the user's put there meanwhile.
    writeFile(course + QStringLiteral("/SRC/KLD.lge"), "program");
    // No rule covers this name, whereas SRC/KLD.lge is covered by one although the manifest has no
    // file line for it.
    writeFile(course + QStringLiteral("/mine.txt"), "mine");
    const remover::RemovalResult removal = remover::removeCourseFolder(remover::planRemoval(course));
    EXPECT_EQ(removal.outcome, remover::RemovalResult::Outcome::OthersKept);
    // The marker, the manifest and the emptied SRC folder are gone too; only the user's file holds
    // the course folder in place.
    EXPECT_EQ(treeOf(course), QStringList{QStringLiteral("mine.txt")});

    // Installed again over its first step, into its own folder.
    ASSERT_TRUE(QFile::remove(course + QStringLiteral("/mine.txt")));
    // The removal took the marker away, so the first step runs again to write it; the full
    // installation then meets a folder that isn't empty but is marked as its own.
    ASSERT_EQ(run(QStringLiteral(KLD_CMAKE_COMMAND), {QStringLiteral("-P"), script}, environment).exitCode, 0);
    const Finished second = install(QStringLiteral(KLD_BUILD_DIR));
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
}
