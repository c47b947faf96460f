/*
 * Appends a name to a desktop log unless a line for it is already there. The developer computer
 * and file name tests come before any file is touched. The log is then read line by line with
 * isLineOf, and written only when no line matches.
 */
#include "missing_log.h"

#include "files.h"
#include "settings.h"

#include <QFile>
#include <QStandardPaths>

namespace kld::platform {

namespace {

QString oneLine(QString text)
{
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    }
    return text;
}

bool isLineOf(const QString &line, const QString &name, bool prefixed)
{
    const QString text = line.trimmed();
    if (text.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // With a prefix in use, the line "12:30 bell" counts as the entry "bell", but "doorbell" does
    // not, because the blank must stand before the name.
    return prefixed && text.endsWith(QLatin1Char(' ') + name, Qt::CaseInsensitive);
}

} // namespace

bool noteMissingRecording(const QString &logFileName, const QString &name, const QString &linePrefix)
{
    if (!isDeveloperComputer() || !isPlainFileName(logFileName) || name.isEmpty())
        return false;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return false;
    // Cleaned before the search, so that the name is compared in the form in which it was written.
    const QString entry = oneLine(name);
    const bool prefixed = !linePrefix.isEmpty();
    QFile log(desktop + QLatin1Char('/') + logFileName);
    if (log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (isLineOf(line, entry, prefixed))
                return false;
        }
        // Closed here because the same object is opened again for appending; a log that does not
        // exist yet skips this block and is created by that open.
        log.close();
    }
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return false;
    return log.write((oneLine(linePrefix) + entry + QLatin1Char('\n')).toUtf8()) > 0;
}

} // namespace kld::platform
