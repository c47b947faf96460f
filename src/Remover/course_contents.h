#pragma once
// What in a course folder is the course's own: what its installation put there and what its
// programs write while they run. Nothing else in the folder is ever removed.
//
// The installation lists it in the manifest ".kld-manifest", beside the marker (written first,
// "installing", and completed when the installation ends):
//
//   state complete
//   rule <pattern>     the course's own by rule: its run-time files and its installed layout
//   file <path>        a file the installation wrote
//
// Paths are relative to the course folder with "/" between names. A rule's last name may hold the
// wildcards of fnmatch(3) ("Problem No *.txt"); a rule that ends in "/**" names a folder with all
// it holds. The uninstaller knows the rules of its own build as well, so that a folder installed
// before the manifest existed is told apart by them: only what they name goes.
#include <QByteArray>
#include <QList>
#include <QSet>

namespace kld::remover {

inline constexpr const char *kManifestFile = ".kld-manifest";

class CourseContents {
public:
    // The rules of this build.
    CourseContents();
    // This build's rules and what the manifest in the open course folder names, when it has one
    // (a plain file, not a link).
    static CourseContents read(int courseFolder);

    // A rule or a path that is absolute, empty, or holds "." or ".." names nothing; so does a rule
    // with a wildcard above its last name, or a last name of wildcards alone.
    void addRule(const QByteArray &rule);
    void addFile(const QByteArray &path);

    bool hasManifest() const { return m_manifest; }
    // A file, link or other entry that is the course's.
    bool ownsFile(const QByteArray &path) const;
    // A folder that holds the course's own (it goes once it is empty).
    bool ownsFolder(const QByteArray &path) const;
    // A folder whose every entry is the course's.
    bool ownsTree(const QByteArray &path) const;

private:
    void addFoldersAbove(const QByteArray &path);

    QSet<QByteArray> m_files;
    QSet<QByteArray> m_folders;
    QList<QByteArray> m_patterns;
    QList<QByteArray> m_trees;
    bool m_manifest = false;
};

} // namespace kld::remover
