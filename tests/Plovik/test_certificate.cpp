// The certificate machinery: fonts and their stand-ins, the English date, the print geometry,
// labels that never cut a name, and the one-value reads of the data file.
#include "certificate_clock.h"
#include "certificate_fonts.h"
#include "certificate_print.h"
#include "certificate_reader.h"
#include "certificate_test_support.h"
#include "fitted_label.h"
#include "platform/paths.h"
#include "shared/data/data_access.h"
#include "support/data_fixture.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::certificate;

TEST(CertificateFonts, EveryDesignFamilyHasAnInstalledStandInThatDrawsAccents)
{
    // An empty table would let the loop below pass without checking a single font.
    ASSERT_FALSE(fontStandIns().isEmpty());
    for (const FontStandIn &standIn : fontStandIns()) {
        // Qt replaces a missing family without an error, and the QFont still reports the name it
        // was asked for. QFontInfo tells which font is really used, so that is what gets compared.
        const QFont font = certificateFont(standIn.designFamily, 24);
        const QString drawnWith = QFontInfo(font).family();
        // fontconfig may add a foundry: "C059 [urw]".
        EXPECT_TRUE(drawnWith.startsWith(standIn.family, Qt::CaseInsensitive))
            << standIn.designFamily.toStdString() << " is drawn with " << drawnWith.toStdString()
            << ", not " << standIn.family.toStdString() << ": is its package installed (scripts/setup.sh)?";
        // The right family may still lack a letter, which Qt would then borrow from another font
        // in the middle of a name.
        const QFontMetricsF metrics(font);
        for (const QChar c : kAccentedLetters)
            EXPECT_TRUE(metrics.inFont(c)) << standIn.family.toStdString() << " lacks " << QString(c).toStdString();
    }
}

TEST(CertificateFonts, SizesArePointsOfTheLayoutAndTheHeavySerifIsBold)
{
    const QFont name = certificateFont(QStringLiteral("Kunstler Script"), 48, true);
    EXPECT_EQ(name.pixelSize(), 64); // 48 points = 960 twips = 64 pixels
    EXPECT_TRUE(name.bold());
    // Bold is not asked for here, yet the weight below is Bold: it comes with this family. The
    // size follows the same rule as above, 24 points = 480 twips = 32 pixels.
    const QFont date = certificateFont(QStringLiteral("Elephant"), 24);
    EXPECT_EQ(date.pixelSize(), 32);
    EXPECT_EQ(date.weight(), QFont::Bold);
    EXPECT_EQ(certificateFont(QStringLiteral("Arial"), 12).family(), QStringLiteral("Liberation Sans"));
}

TEST(CertificateDate, EnglishMonthNamesInAnyLocale)
{
    // A default-constructed QLocale takes the current default, which holds for the whole process
    // and is put back below. A failed EXPECT does not leave the test, so the restoring line is
    // still reached.
    const QLocale previous;
    // With Spanish as the default, a month name taken from the default locale would read
    // "diciembre" and fail the comparison.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2026, 12, 16), "December 16, 2026"},
        {QDate(2027, 1, 1), "January 1, 2027"},
        {QDate(2026, 5, 9), "May 9, 2026"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(englishDate(c.date), QString::fromLatin1(c.text));
    QLocale::setDefault(previous);

    // The set day stays until it is cleared with nullopt. Left in place, it would carry over into
    // later tests of the same process.
    setToday(QDate(2026, 12, 16));
    EXPECT_EQ(today(), QDate(2026, 12, 16));
    setToday(std::nullopt);
    EXPECT_EQ(today(), QDate::currentDate());
}

// On Letter and A4 the certificate lies in the middle of the printable area, as large as it lets it
// be, undistorted.
TEST(CertificatePrintGeometry, TheCertificateIsCentredAndFillsThePrintableArea)
{
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(QPageLayout::Landscape);
        // Without full page, painting starts at the corner of the printable area, so the target is
        // measured from (0, 0) and the margins do not enter into it.
        printer.setFullPage(false);
        const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
        // Makes sure the landscape setting took effect before the numbers below are relied on.
        ASSERT_GT(printable.width(), printable.height());
        // The two windows have different proportions, 1.33 and 1.51, so different sides can be the
        // limit. In an area of 1000 x 700, the first would fill the height (933 x 700) and the
        // second the width (1000 x 661).
        for (const QSizeF window : {QSizeF(1025, 769), QSizeF(1024, 677)}) {
            SCOPED_TRACE(QStringLiteral("paper %1, window %2 x %3").arg(int(paper)).arg(window.width())
                             .arg(window.height()).toStdString());
            const QRectF target = pageTarget(window, printable);
            // Half a pixel of tolerance absorbs the rounding of the scaled sides.
            EXPECT_TRUE(QRectF(QPointF(0, 0), printable).adjusted(-0.5, -0.5, 0.5, 0.5).contains(target));
            EXPECT_NEAR(target.width() / target.height(), window.width() / window.height(), 0.001);
            EXPECT_NEAR(target.center().x(), printable.width() / 2, 0.5);
            EXPECT_NEAR(target.center().y(), printable.height() / 2, 0.5);
            // One full side is enough: with the proportions kept and the target inside the area,
            // touching either pair of edges means it cannot grow further.
            const bool fillsWidth = std::abs(target.width() - printable.width()) < 1.0;
            const bool fillsHeight = std::abs(target.height() - printable.height()) < 1.0;
            EXPECT_TRUE(fillsWidth || fillsHeight);
        }
    }
    // QSizeF() is invalid and has no proportions to keep, so the answer is an empty rectangle.
    EXPECT_TRUE(pageTarget(QSizeF(), QSizeF(100, 100)).isEmpty());
}

TEST(FittedLabel, ANameTooWideIsDrawnSmallerNeverCut)
{
    FittedLabel label;
    // The label is not shown: drawnFont works from the size, font and text alone, so the width has
    // to be set first.
    label.resize(492, 84);
    QFont font = certificateFont(QStringLiteral("Kunstler Script"), 48, true);
    label.setFont(font);

    label.setText(QStringLiteral("José Muñoz Peña"));
    // A name that fits keeps the full 64 pixels; shrinking is not applied as a precaution.
    EXPECT_EQ(label.drawnFont().pixelSize(), font.pixelSize());

    label.setText(QStringLiteral("María de los Ángeles Fernández-Villanueva Ibáñez"));
    const QFont smaller = label.drawnFont();
    EXPECT_LT(smaller.pixelSize(), font.pixelSize());
    // The limit is the contents rectangle, not the outer width, so a frame or margin would be
    // taken into account.
    EXPECT_LE(QFontMetricsF(smaller).horizontalAdvance(label.text()), label.contentsRect().width());
    EXPECT_EQ(label.text(), QStringLiteral("María de los Ángeles Fernández-Villanueva Ibáñez")); // the text itself is kept

    // Lines are measured one by one.
    label.setText(QStringLiteral("Excellence\r\nIn\r\nSpanish"));
    // Three lines at 64 pixels need far more than the label's height of 84, yet the size stays.
    // Shrinking goes by the width of the widest line, not by the height.
    EXPECT_EQ(label.drawnFont().pixelSize(), font.pixelSize());
}

class CertificateReads : public test::DataFileTest {
protected:
    // The values are bound to the question marks in order, so a name with an apostrophe needs no
    // escaping. The ASSERT leaves this helper and not the calling test.
    void run(const QString &sql, const QVariantList &values = {})
    {
        auto connection = data::GetConn();
        ASSERT_TRUE(connection);
        data::Recordset rs;
        // Statements that return no rows run through a recordset as well.
        rs.Open(sql, connection, values);
    }
};

TEST_F(CertificateReads, TheLastUserNameIsAValueNullOrNoRow)
{
    EXPECT_EQ(readLastUserName().status, FieldRead<QString>::Status::NoRow); // a fresh data file has no row

    run(QStringLiteral("INSERT INTO UsysPreferencesLocal (LastUserName, UserID) VALUES (?, 3)"),
        {QStringLiteral("Zoë O'Hara")});
    const FieldRead<QString> name = readLastUserName();
    EXPECT_EQ(name.status, FieldRead<QString>::Status::Value);
    EXPECT_EQ(name.value, QStringLiteral("Zoë O'Hara"));

    // The row stays and its column is emptied, which tells Null apart from the missing row at the
    // start.
    run(QStringLiteral("UPDATE UsysPreferencesLocal SET LastUserName = NULL"));
    EXPECT_TRUE(readLastUserName().isNull());
    // A missing row and a Null are ordinary answers, so neither of them puts up a message.
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(CertificateReads, AUsersNumberIsFoundByTheBoundFullName)
{
    run(QStringLiteral("INSERT INTO Users (UserID, FullName, LearningLanguage, Age) VALUES (5, ?, 4, NULL)"),
        {QStringLiteral("Zoë O'Hara")});
    // Case is ignored but accents count: "ZOË" finds the row and "Zoe" does not. The last name
    // contains a quote and SQL words; being bound, it is compared as plain text and matches
    // nobody.
    const struct {
        const char *column;
        const char *name;
        FieldRead<qint64>::Status status;
        qint64 value;
    } cases[] = {
        {"LearningLanguage", "Zoë O'Hara", FieldRead<qint64>::Status::Value, 4},
        {"LearningLanguage", "ZOË O'HARA", FieldRead<qint64>::Status::Value, 4}, // names compare without case
        {"Age", "Zoë O'Hara", FieldRead<qint64>::Status::Value, 0},              // Null reads as 0
        {"LearningLanguage", "Zoe O'Hara", FieldRead<qint64>::Status::NoRow, 0},
        {"LearningLanguage", "' OR 1=1 --", FieldRead<qint64>::Status::NoRow, 0},
    };
    for (const auto &c : cases) {
        // The column names are plain ASCII, while the names hold accented letters in UTF-8, hence
        // the two conversions.
        const FieldRead<qint64> read = readUserNumber(QString::fromLatin1(c.column), QString::fromUtf8(c.name));
        EXPECT_EQ(read.status, c.status) << c.column << " of " << c.name;
        // The value is 0 both for a Null and for no row, so a caller who must tell them apart has
        // to look at the status.
        EXPECT_EQ(read.value, c.value) << c.column << " of " << c.name;
    }
}

TEST_F(CertificateReads, AnErrorIsShownAndReadsAsNoRow)
{
    installConnectionFailureReport();
    // The file is removed before the first read of this test, so opening the connection is what
    // fails.
    ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    EXPECT_EQ(readLastUserName().status, FieldRead<QString>::Status::NoRow);
    // An ASSERT, because the next lines index both messages.
    ASSERT_EQ(systemMessages.size(), 2);
    EXPECT_EQ(systemMessages.at(0), test::missingDataFileText());
    EXPECT_TRUE(systemMessages.at(1).startsWith(QStringLiteral("3709 "))) << systemMessages.at(1).toStdString();

    // Emptied so that the second read is counted on its own: it reports the failure again instead
    // of staying silent after the first time.
    systemMessages.clear();
    EXPECT_FALSE(readUserNumber(QStringLiteral("LearningLanguage"), QStringLiteral("Ana")).hasRow());
    EXPECT_EQ(systemMessages.size(), 2);
}
