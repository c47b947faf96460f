#pragma once
// What the certificates' tests share: unloading every form, reading files and sound traces, and a
// printed PDF read back with poppler's tools.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kld::test {

// Unloads every form and runs the deferred deletes.
void unloadAll();

// Runs the event loop until done() holds (true) or for boundMs (false): a form's music, for one,
// starts once the form has been painted.
bool runEventsUntil(const std::function<bool()> &done, int boundMs = 5000);

// A left click in the middle of a control, pressed and released as the mouse does.
void clickMiddle(QWidget *control);

QByteArray fileBytes(const QString &path);
// The lines of a sound trace (KLD_SOUND_TRACE); none when there is no file.
QStringList traceLines(const QString &path);

// A printed PDF as pdfinfo, pdftotext and pdftoppm read it.
struct PrintedPdf {
    int pages = 0;
    QSizeF pageSize;  // in points
    QString text;
    QImage firstPage; // at 40 dots an inch
    QString error;    // what went wrong reading it
};
PrintedPdf readPrintedPdf(const QString &pdf, const QString &workFolder);

// The box around what is not white on the page.
QRect inkBox(const QImage &page);

// The margins of the ink on the page: left, right, top, bottom, in pixels.
struct Margins {
    int left, right, top, bottom;
};
Margins inkMargins(const QImage &page);

// What the certificates' GetConn says when the data file is missing: the error's number, a blank,
// its description and " Procedure: GetConn".
QString missingDataFileText();

} // namespace kld::test
