#include "certificate_print.h"

#include "certificate_capture.h"
#include "shared/forms/loaded_forms.h"

#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <utility>

namespace kld::certificate {

namespace {

PrinterDialog &printerDialog()
{
    static PrinterDialog dialog;
    return dialog;
}

bool runPrinterDialog(QPrinter &printer, QWidget *parent)
{
    if (printerDialog())
        return printerDialog()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QRectF pageTarget(const QSizeF &windowSize, const QSizeF &printableSize)
{
    if (windowSize.isEmpty() || printableSize.isEmpty())
        return {};
    const QSizeF fitted = windowSize.scaled(printableSize, Qt::KeepAspectRatio);
    const QPointF corner((printableSize.width() - fitted.width()) / 2, (printableSize.height() - fitted.height()) / 2);
    return QRectF(corner, fitted);
}

QString printPdfPath()
{
    return qEnvironmentVariable(kPrintPdfVariable);
}

PrinterDialog setPrinterDialog(PrinterDialog dialog)
{
    return std::exchange(printerDialog(), std::move(dialog));
}

PrintOutcome PrintFrm(QWidget *form, const PrintRequest &request)
{
    if (request.copyToClipboard)
        copyToClipboard(form);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape); // what the dialog offers first
    const QString pdf = printPdfPath();
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else if (request.askPrinter) {
        const bool accepted = runPrinterDialog(printer, form);
        if (forms::programEnded())
            return PrintOutcome::Ended;
        if (!accepted)
            return PrintOutcome::Cancelled;
    }
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(false); // the origin is the printable area's corner
    printer.setDocName(QStringLiteral("Certificate"));

    // The window draws itself into a picture, which the page then plays back: drawn straight on a
    // printer, Qt would turn the whole window into one bitmap of the printer's resolution, texts and all.
    QPicture rendering;
    {
        QPainter recorder(&rendering);
        form->render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    const QRectF target = pageTarget(form->size(), printer.pageRect(QPrinter::DevicePixel).size());
    painter.translate(target.topLeft());
    // A picture plays back in the resolution of the device it is played on.
    const qreal playback = qreal(rendering.logicalDpiX()) / printer.logicalDpiX();
    painter.scale(target.width() / form->width() * playback, target.height() / form->height() * playback);
    painter.drawPicture(0, 0, rendering);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return PrintOutcome::Failed;
    return PrintOutcome::Printed;
}

} // namespace kld::certificate
