#pragma once
// Putting a certificate on paper: the window's own rendering, in landscape, on a printer the learner
// chooses or straight into a PDF file.
//
// The page gets what the window draws (QWidget::render), with its texts as texts; the caller hides
// its buttons and ornaments first. pageTarget() puts it in the middle of the printable area, as
// large as that area allows with the window's proportions kept.
//
// KLD_PRINT_PDF, when set, names a PDF file: every certificate then prints there, with no dialog.
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace kld::certificate {

inline constexpr const char *kPrintPdfVariable = "KLD_PRINT_PDF";

// Where the window's rendering goes, in printer pixels from the printable area's corner: centred,
// scaled to the printable area, proportions kept.
QRectF pageTarget(const QSizeF &windowSize, const QSizeF &printableSize);

// The PDF file named by KLD_PRINT_PDF; empty when it is not set.
QString printPdfPath();

// The printer dialog: true to print with the printer as the dialog left it. Tests answer it.
using PrinterDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Replaces the dialog (an empty one puts QPrintDialog back); returns the one it replaced.
PrinterDialog setPrinterDialog(PrinterDialog dialog);

enum class PrintOutcome {
    Printed,
    Cancelled, // the learner cancelled the printer dialog
    Ended,     // the program ended while the dialog was open
    Failed,    // the printer or file could not be written
};

struct PrintRequest {
    bool copyToClipboard = false; // put the window's image on the clipboard first (the award)
    bool askPrinter = false;      // show the printer dialog first (not when printing to KLD_PRINT_PDF)
};

// Prints the window's rendering on one landscape page.
PrintOutcome PrintFrm(QWidget *form, const PrintRequest &request);

} // namespace kld::certificate
