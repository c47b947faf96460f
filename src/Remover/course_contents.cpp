/*
 * Decides from its relative path alone whether an entry belongs to the course. The build's rules
 * are loaded first and the manifest can only add to them; each accepted line is sorted into exact
 * files, patterns or whole trees, and the folders above it are recorded as well. Lines that break
 * the path rules are dropped without a report. The owns methods then look a path up in these
 * collections and never touch the disk.
 */
#include "course_contents.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace kld::remover {

namespace {

// This build's rules (kld_course_rules.inc, made by cmake/KldCourseManifest.cmake).
constexpr const char *kBuildRules[] = {
#include "kld_course_rules.inc"
};

// A manifest lists a few hundred files: anything far larger is not one.
constexpr qint64 kLargestManifest = 4 * 1024 * 1024;

constexpr QByteArrayView kTreeEnd = "/**";

bool isRelativePath(const QByteArray &path)
{
    if (path.isEmpty() || path.startsWith('/') || path.endsWith('/'))
        return false;
    // Splitting gives an empty name for a doubled slash, so "a//b" is refused along with "a/../b".
    const QList<QByteArray> names = path.split('/');
    return std::none_of(names.begin(), names.end(),
                        [](const QByteArray &name) { return name.isEmpty() || name == "." || name == ".."; });
}

bool hasWildcard(QByteArrayView text)
{
    // The backslash counts too, because fnmatch reads it as an escape.
    return text.contains('*') || text.contains('?') || text.contains('[') || text.contains('\\');
}

// "*", "?*", ...: a name that would name anything.
bool isWildcardOnly(QByteArrayView name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c == '*' || c == '?'; });
}

std::optional<QByteArray> readManifest(int courseFolder)
{
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting for a writer
    // if the name is a FIFO.
    const int fd = ::openat(courseFolder, kManifestFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QByteArray text;
    // The size is checked before memory is taken for it. A larger regular file leaves the text
    // empty and still counts as a manifest, one that names nothing.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestManifest) {
        text.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, size_t(text.size() - done));
            // A read may return fewer bytes than asked, hence the loop; an error or early end
            // keeps what has arrived, and truncate cuts off the unfilled rest.
            if (got <= 0)
                break;
            done += got;
        }
        text.truncate(done);
    }
    ::close(fd);
    // info starts zeroed, so a failed fstat ends up here as well.
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    return text;
}

} // namespace

CourseContents::CourseContents()
{
    for (const char *rule : kBuildRules)
        addRule(rule);
}

CourseContents CourseContents::read(int courseFolder)
{
    CourseContents contents;
    const std::optional<QByteArray> manifest = readManifest(courseFolder);
    if (!manifest)
        return contents;
    contents.m_manifest = true;
    // Lines with another start, such as the state line, are passed over; 5 is the length of both
    // prefixes.
    for (const QByteArray &line : manifest->split('\n')) {
        if (line.startsWith("rule "))
            contents.addRule(line.mid(5));
        else if (line.startsWith("file "))
            contents.addFile(line.mid(5));
    }
    return contents;
}

void CourseContents::addRule(const QByteArray &rule)
{
    if (rule.endsWith(kTreeEnd)) {
        const QByteArray tree = rule.chopped(kTreeEnd.size());
        if (isRelativePath(tree) && !hasWildcard(tree)) {
            m_trees << tree;
            addFoldersAbove(tree);
            m_folders.insert(tree);
        }
        return;
    }
    if (!isRelativePath(rule))
        return;
    // Without a slash lastIndexOf gives -1, so the last name is the whole rule and the part above
    // it is empty.
    const qsizetype slash = rule.lastIndexOf('/');
    const QByteArrayView lastName = QByteArrayView(rule).sliced(slash + 1);
    if (hasWildcard(QByteArrayView(rule).first(slash + 1)) || isWildcardOnly(lastName))
        return;   // wildcards in the last name only, beside a name
    if (hasWildcard(rule))
        m_patterns << rule;
    else
        m_files.insert(rule);
    addFoldersAbove(rule);
}

// The path is taken literally: a "[" or "*" in a file's name is not a wildcard here, unlike in a
// rule.
void CourseContents::addFile(const QByteArray &path)
{
    if (!isRelativePath(path))
        return;
    m_files.insert(path);
    addFoldersAbove(path);
}

void CourseContents::addFoldersAbove(const QByteArray &path)
{
    // "a/b/c.txt" adds "a" and "a/b", but not the path itself.
    for (qsizetype slash = path.indexOf('/'); slash >= 0; slash = path.indexOf('/', slash + 1))
        m_folders.insert(path.left(slash));
}

bool CourseContents::ownsTree(const QByteArray &path) const
{
    return std::any_of(m_trees.begin(), m_trees.end(), [&](const QByteArray &tree) {
        // The added slash keeps the tree "Data" from claiming a neighbour called "Data2".
        return path == tree || path.startsWith(tree + '/');
    });
}

bool CourseContents::ownsFolder(const QByteArray &path) const
{
    return m_folders.contains(path) || ownsTree(path);
}

bool CourseContents::ownsFile(const QByteArray &path) const
{
    if (m_files.contains(path) || ownsTree(path))
        return true;
    return std::any_of(m_patterns.begin(), m_patterns.end(), [&](const QByteArray &pattern) {
        return ::fnmatch(pattern.constData(), path.constData(), FNM_PATHNAME) == 0;
    });
}

} // namespace kld::remover
