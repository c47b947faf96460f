#pragma once
// Putting a certificate on paper: the window's own rendering, in landscape, on a printer the learner
// chooses or straight into a PDF file.
//
// The page gets what the window draws (QWidget::render), with its texts as texts; the caller hides
// its buttons and ornaments first. Where it lies: printRectTwips() gives the rectangle each
// certificate was laid out to print in (left 0, top 5 twips, the form's scale size times the
// certificate's factors), measured from the printable area's corner; pageTarget() turns it into
// printer pixels (twips x resolution / 1440), scales it down to the printable area when it is
// larger, and fits the window inside it with its proportions kept.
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

// Width and height factors, single-precision as the certificates were printed.
struct PrintFactors {
    float width;
    float height;
};
inline constexpr PrintFactors kAwardFactors{0.99f, 0.99f};
inline constexpr PrintFactors kDiplomaFactors{1.03f, 1.2f};

// The rectangle in twips: (0, 5, width x factor, height x factor).
QRectF printRectTwips(const QSizeF &scaleSizeTwips, PrintFactors factors);
// Where the window's rendering goes, in printer pixels from the printable area's corner.
QRectF pageTarget(const QRectF &rectTwips, const QSizeF &windowSize, int resolution,
                  const QSizeF &printableSize);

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
    QSizeF scaleSizeTwips;
    PrintFactors factors;
    bool copyToClipboard = false; // put the window's image on the clipboard first (the award)
    bool askPrinter = false;      // show the printer dialog first (not when printing to KLD_PRINT_PDF)
};

// Prints the window's rendering on one landscape page.
PrintOutcome PrintFrm(QWidget *form, const PrintRequest &request);

} // namespace kld::certificate
