/*
 * Drives widgets and reads back what a run leaves behind, with no test assertions of its own. The
 * widget helpers work by sending events or running the event loop; the reading helpers turn a
 * missing or unreadable file into empty results. A printed PDF goes through three command-line
 * tools, whose failures are gathered as text for the caller to check before trusting the other
 * fields. The ink helpers then measure the rendered first page.
 */
#include "certificate_test_support.h"

#include "platform/paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

namespace kld::test {

void unloadAll()
{
    // deleteLater only posts the deletion, so the deferred deletes are sent by hand below; on
    // return the forms and their destructors are done.
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool runEventsUntil(const std::function<bool()> &done, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is tested before the clock, so one that already holds gives true even with
        // a bound of 0.
        if (clock.elapsed() >= boundMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void clickMiddle(QWidget *control)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The fifth argument is the set of buttons held after the event: the left one on the
        // press, none on the release.
        QMouseEvent click(type, at, control->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &click);
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList traceLines(const QString &path)
{
    return QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

bool runTool(const QString &tool, const QStringList &arguments, QString *output, QString *error)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that is not installed also ends here, since waitForFinished gives false for a process
    // that never started.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error += QStringLiteral("%1 failed: %2\n").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

} // namespace

PrintedPdf readPrintedPdf(const QString &pdf, const QString &workFolder)
{
    PrintedPdf read;
    QString info;
    // Each tool runs even if an earlier one failed, so `error` can hold several lines and the
    // fields of a failed tool keep their defaults.
    if (runTool(QStringLiteral("pdfinfo"), {pdf}, &info, &read.error)) {
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
        read.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
        if (size.hasMatch())
            read.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    }
    runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &read.text, &read.error);
    // With -singlefile pdftoppm adds just ".png" to this name and no page number.
    const QString png = workFolder + QStringLiteral("/page");
    QString ignored;
    if (runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, png},
                &ignored, &read.error))
        read.firstPage = QImage(png + QStringLiteral(".png"));
    return read;
}

QRect inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Grey values from 245 up count as paper, which keeps faint smoothing out of the box.
            if (qGray(page.pixel(x, y)) < 245)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

Margins inkMargins(const QImage &page)
{
    const QRect box = inkBox(page);
    // right() and bottom() are the last pixels inside the box, hence the extra 1: ink ending at
    // column 89 of a page 100 wide leaves 100 - 1 - 89 = 10. A blank page has right() at -1 and
    // gives its full width.
    return {box.left(), page.width() - 1 - box.right(), box.top(), page.height() - 1 - box.bottom()};

}

QString missingDataFileText()
{
    return QStringLiteral("-2147467259 Could not find file '%1'. Procedure: GetConn").arg(platform::dataFilePath());
}

} // namespace kld::test
