#include "certificate_print.h"

#include "certificate_capture.h"
#include "shared/forms/loaded_forms.h"

#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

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

QRectF printRectTwips(const QSizeF &scaleSizeTwips, PrintFactors factors)
{
    const float width = float(scaleSizeTwips.width()) * factors.width;
    const float height = float(scaleSizeTwips.height()) * factors.height;
    return QRectF(0, 5, width, height);
}

QRectF pageTarget(const QRectF &rectTwips, const QSizeF &windowSize, int resolution,
                  const QSizeF &printableSize)
{
    const qreal perTwip = resolution / 1440.0;
    QRectF target(rectTwips.topLeft() * perTwip, rectTwips.size() * perTwip);
    // Larger than the printable area: scaled down from its corner until it fits.
    const qreal fit = std::min({1.0, printableSize.width() / target.right(), printableSize.height() / target.bottom()});
    target = QRectF(target.topLeft() * fit, target.size() * fit);
    // The window keeps its proportions inside.
    const QSizeF fitted = windowSize.scaled(target.size(), Qt::KeepAspectRatio);
    return QRectF(target.topLeft(), fitted);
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
    const QRectF target = pageTarget(printRectTwips(request.scaleSizeTwips, request.factors), form->size(),
                                     printer.resolution(), printer.pageRect(QPrinter::DevicePixel).size());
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
