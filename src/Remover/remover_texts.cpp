#include "remover_texts.h"

namespace kld::remover::texts {

namespace {

constexpr int kPathsShown = 3;
const QString kLineBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("    ");

QString pick(bool spanish, const char *english, const char *spanishText)
{
    return QString::fromUtf8(spanish ? spanishText : english);
}

// "a", "a and b", "a, b and c".
QString joinedList(const QStringList &parts, bool spanish)
{
    if (parts.size() < 2)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + pick(spanish, " and ", " y ") + parts.last();
}

QString folderLine(const QString &name, int files, bool spanish)
{
    const QString count = files == 0 ? pick(spanish, "empty", "vacía") : fileCount(files, spanish);
    return QStringLiteral("%1/ — %2").arg(name, count);
}

QString entryLine(const PlanLine &line, bool spanish)
{
    if (line.kept) {
        QString why;
        switch (line.keptReason) {
        case KeptReason::OtherFileSystem:
            why = pick(spanish, "another file system: it stays", "otro sistema de archivos: no se elimina");
            break;
        case KeptReason::Unreadable:
            why = pick(spanish, "cannot be read: it stays", "no se puede leer: no se elimina");
            break;
        case KeptReason::NotTheCourses:
            why = pick(spanish, "left in place (not the course's)", "se deja en su lugar (no es del curso)");
            break;
        }
        const QString name = line.kind == EntryKind::Folder ? line.name + QLatin1Char('/') : line.name;
        return QStringLiteral("%1 — %2").arg(name, why);
    }
    switch (line.kind) {
    case EntryKind::Folder:
        return folderLine(line.name, line.files, spanish);
    case EntryKind::Link:
        return line.name + pick(spanish, " (link: only the link is removed)", " (enlace: solo se elimina el enlace)");
    case EntryKind::File:
    case EntryKind::Other:
        break;
    }
    return line.name;
}

} // namespace

QString fileCount(int files, bool spanish)
{
    if (files == 1)
        return pick(spanish, "1 file", "1 archivo");
    return (spanish ? QStringLiteral("%1 archivos") : QStringLiteral("%1 files")).arg(files);
}

QStringList planList(const RemovalPlan &plan, bool spanish)
{
    QStringList lines{QStringLiteral("%1 — %2").arg(plan.check.canonicalPath, fileCount(plannedFileCount(plan), spanish))};
    for (const PlanLine &line : planLines(plan))
        lines << kIndent + entryLine(line, spanish);
    return lines;
}

QString refusalReason(Refusal refusal, bool spanish)
{
    switch (refusal) {
    case Refusal::NotAbsolute:
        return pick(spanish, "its path is not absolute", "su ruta no es absoluta");
    case Refusal::NoMarker:
        return pick(spanish, "it is not marked as an installed course", "no está marcada como un curso instalado");
    case Refusal::MarkerNamesAnother:
        return pick(spanish, "its course marker names another folder", "su marca de curso nombra otra carpeta");
    case Refusal::NotAFolder:
        return pick(spanish, "it is not a folder", "no es una carpeta");
    case Refusal::SymbolicLink:
        return pick(spanish, "it is a symbolic link", "es un enlace simbólico");
    case Refusal::NotOwned:
        return pick(spanish, "it belongs to another user", "pertenece a otro usuario");
    case Refusal::MountPoint:
        return pick(spanish, "it is a mount point", "es un punto de montaje");
    case Refusal::RootFolder:
        return pick(spanish, "it is the root folder of the system", "es la carpeta raíz del sistema");
    case Refusal::TopLevelFolder:
        return pick(spanish, "it is a main folder of the system", "es una carpeta principal del sistema");
    case Refusal::HomeFolder:
        return pick(spanish, "it is your home folder or holds it", "es su carpeta personal o la contiene");
    case Refusal::Unreadable:
        return pick(spanish, "it cannot be read", "no se puede leer");
    case Refusal::ChangedSincePlan:
        return pick(spanish, "it has changed since the list was made", "ha cambiado desde que se hizo la lista");
    }
    return {};
}

QString refusedMessage(const QString &folder, const QList<Refusal> &refusals, bool spanish)
{
    QStringList reasons;
    for (Refusal refusal : refusals) {
        if (const QString reason = refusalReason(refusal, spanish); !reasons.contains(reason))
            reasons << reason;
    }
    return (spanish ? QStringLiteral("No se eliminó nada. La carpeta %1 se dejó en su lugar porque %2.")
                    : QStringLiteral("Nothing was removed. The folder %1 was left in place because %2."))
        .arg(shownPath(folder), joinedList(reasons, spanish));
}

QString courseOpenMessage(bool spanish)
{
    return pick(spanish,
                "The Quorvin Method is still open. Please close it first, then uninstall again. Nothing was removed.",
                "El Método Quorvin todavía está abierto. Ciérrelo primero y vuelva a intentarlo. No se eliminó nada.");
}

// The first paths of a report's list, each on a line of its own.
QString pathLines(const QStringList &paths)
{
    QString text;
    for (const QString &path : paths.mid(0, kPathsShown))
        text += kLineBreak + shownPath(path);
    return text;
}

QString incompleteMessage(const QStringList &left, bool spanish)
{
    const int count = int(left.size());
    QString text = pick(spanish, "The Program was not uninstalled completely. ",
                        "El programa no ha sido eliminado por completo. ");
    if (count == 1)
        text += pick(spanish, "1 item could not be removed:", "No se pudo eliminar 1 elemento:");
    else if (count <= kPathsShown)
        text += (spanish ? QStringLiteral("No se pudieron eliminar %1 elementos:")
                         : QStringLiteral("%1 items could not be removed:")).arg(count);
    else
        text += (spanish ? QStringLiteral("No se pudieron eliminar %1 elementos, entre ellos:")
                         : QStringLiteral("%1 items could not be removed, among them:")).arg(count);
    return text + pathLines(left);
}

QString othersKeptMessage(const QStringList &kept, bool spanish)
{
    const int count = int(kept.size());
    QString text = pick(spanish, "The Program was uninstalled, but its folder stays: ",
                        "El programa ha sido eliminado, pero su carpeta se queda: ");
    if (count == 1)
        text += pick(spanish, "1 item in it was not the Program's and was left in place:",
                     "1 elemento en ella no era del programa y se dejó en su lugar:");
    else if (count <= kPathsShown)
        text += (spanish ? QStringLiteral("%1 elementos en ella no eran del programa y se dejaron en su lugar:")
                         : QStringLiteral("%1 items in it were not the Program's and were left in place:")).arg(count);
    else
        text += (spanish ? QStringLiteral("%1 elementos en ella no eran del programa y se dejaron en su lugar, entre ellos:")
                         : QStringLiteral("%1 items in it were not the Program's and were left in place, among them:"))
                    .arg(count);
    return text + pathLines(kept);
}

QString shownPath(const QString &path)
{
    QString shown = path;
    return shown.replace(QLatin1Char('?'), QChar(0xFF1F));
}

} // namespace kld::remover::texts
