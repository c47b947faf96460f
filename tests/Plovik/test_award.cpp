// The award: its command line, the learner, language and date it shows, the older user class, its
// message box, the ornaments' animation, printing, the end timer and the music.
#include "award_fixture.h"
#include "certificate_test_support.h"
#include "award_main.h"
#include "certificate_print.h"
#include "certificate_window.h"
#include "fitted_label.h"
#include "older_user.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/sound.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "show_message.h"
#include "yeehaa.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace kld;
using award::Yeehaa;

namespace {

const QString kCertificate = QStringLiteral("Certificate");

// One digit per ornament in the order of Lab1, so "00011" means that the last two are shown.
// isVisibleTo asks whether the label would show if the form did, so the answer does not depend on
// the form being on the screen.
QString visibleOrnaments(const Yeehaa *form)
{
    QString shown;
    for (const QLabel *image : form->Lab1)
        shown += image->isVisibleTo(form) ? QLatin1Char('1') : QLatin1Char('0');
    return shown;
}

// Index 0 is Done and index 1 is Print; both must be shown.
bool buttonsVisible(const Yeehaa *form)
{
    return form->LabOK.at(0)->isVisibleTo(form) && form->LabOK.at(1)->isVisibleTo(form);
}

class Award : public test::AwardTest {};

} // namespace

TEST_F(Award, OnlyTheOneExactArgumentRunsIt)
{
    // A fresh data file: no hand-over row, so an empty name and no language.
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(platform::captionExists(kCertificate));
    // The music has to be running before the form is unloaded, or the trace checked at the end
    // would have no line to find.
    EXPECT_TRUE(test::runEventsUntil([form] { return form->musicPlaying(); }));
    EXPECT_EQ(form->Student->text(), QString());
    EXPECT_EQ(form->Lab2->text(), QStringLiteral("Excellence\r\nIn\r\n"));
    test::unloadAll();
    ASSERT_FALSE(platform::captionExists(kCertificate));

    // Any other command line ends at once: no window, no caption, no read of the data file.
    ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    // With the data file gone, a command line that wrongly got through would run into a missing
    // file instead of quietly passing. The list covers no argument, other letter case, an extra
    // argument, and a blank after or before.
    const QList<QStringList> others{
        {},
        {QStringLiteral("kldplovik")},
        {QStringLiteral("KLDPlovik"), QStringLiteral("x")},
        {QStringLiteral("KLDPlovik ")},
        {QStringLiteral(" KLDPlovik")},
    };
    for (const QStringList &arguments : others) {
        EXPECT_EQ(start(arguments), nullptr) << arguments.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(forms::loadedForms().isEmpty());
        EXPECT_FALSE(platform::captionExists(kCertificate));
    }
    EXPECT_TRUE(systemMessages.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    // The trace is kept across the runs of one test, so a single line also proves that the refused
    // command lines played nothing.
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("Plovik.wav")}); // the shown award's music alone
}

TEST_F(Award, ShowsTheLastLearnersNameTheLanguageStudiedAndTheDate)
{
    addUser(4, QStringLiteral("José Muñoz Peña"), 4);
    setLastUserName(QStringLiteral("José Muñoz Peña"));
    const QByteArray before = test::fileBytes(platform::dataFilePath());
    // Two codes lead to each language: 4 and 1 to English, 3 and 2 to Spanish. An unknown code
    // such as 7 and a null both leave the third line of the text empty.
    const struct {
        QVariant code;
        const char *language;
    } cases[] = {{4, "English"}, {1, "English"}, {3, "Spanish"}, {2, "Spanish"}, {7, ""}, {QVariant(), ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("learner code %1").arg(c.code.toString()).toStdString());
        {
            // The inner block ends the recordset's life before the file's bytes are taken for the
            // comparison.
            data::Recordset rs;
            data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 4"), rs);
            rs["LearningLanguage"] = c.code;
            rs.Update();
        }
        // Taken after the code was changed and just before the start, so a difference later can
        // come only from the award's own run.
        const QByteArray file = test::fileBytes(platform::dataFilePath());
        // SetUp resets the state once per test, but this loop starts six awards in one test, so
        // each needs its own reset.
        award::state() = award::AwardState();
        Yeehaa *form = start();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Student->text(), QStringLiteral("José Muñoz Peña"));
        EXPECT_EQ(form->Lab2->text(), QStringLiteral("Excellence\r\nIn\r\n") + QString::fromLatin1(c.language));
        EXPECT_EQ(form->Label1->text(), QStringLiteral("The Quorvin Method"));
        EXPECT_EQ(form->Label2->text(), QStringLiteral("December 16, 2026"));
        EXPECT_EQ(platform::formCaption(form), kCertificate);
        EXPECT_EQ(test::fileBytes(platform::dataFilePath()), file) << "the award wrote to the data file";
        test::unloadAll();
    }
    EXPECT_FALSE(before.isEmpty());
    EXPECT_TRUE(systemMessages.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Award, ALearnerWithoutARowShowsNoLanguage)
{
    // The name comes from the preferences row and the language from the Users row, so a learner
    // missing from Users still gets a name on the award.
    setLastUserName(QStringLiteral("Nadie Aquí"));
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Student->text(), QStringLiteral("Nadie Aquí"));
    EXPECT_EQ(form->Lab2->text(), QStringLiteral("Excellence\r\nIn\r\n"));
}

TEST_F(Award, NoLastLearnerEndsTheProgramWithoutAWindowOrCaption)
{
    addUser(4, QStringLiteral("José Muñoz Peña"), 4);
    // A row whose name is null is a different case from having no row at all: the first test
    // starts on a file without the row and gets an award with an empty name, while here the start
    // gives up.
    setLastUserName(QVariant());
    const QByteArray before = test::fileBytes(platform::dataFilePath());
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(platform::captionExists(kCertificate));
    // A form may still be loaded at this point, waiting for its deferred delete; it just must not
    // be visible. After unloadAll none may remain.
    for (QWidget *form : forms::loadedForms())
        EXPECT_FALSE(form->isVisible());
    test::unloadAll();
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_TRUE(soundTrace().isEmpty()); // no music either
    EXPECT_EQ(test::fileBytes(platform::dataFilePath()), before);
}

TEST_F(Award, ANameTooWideForItsRoomIsDrawnSmaller)
{
    const QString name = QStringLiteral("María de los Ángeles Fernández-Villanueva y Ibáñez de la Rosa");
    addUser(4, name, 3);
    setLastUserName(name);
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Student->text(), name);
    // font() stays the label's nominal font, and drawnFont() is the one fitted to the room, so the
    // shrinking shows only in comparing the two.
    EXPECT_LT(form->Student->drawnFont().pixelSize(), form->Student->font().pixelSize());
}

TEST_F(Award, TheWindowIsFramelessCentredAndItsButtonsUnderlineUnderThePointer)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(1025, 769));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The form's sides are odd numbers of pixels, so halving them rounds; 2 pixels in total,
    // across and down together, are allowed for that.
    EXPECT_LE((form->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(form->LabOK.at(0)->text(), QStringLiteral("Done"));
    EXPECT_EQ(form->LabOK.at(1)->text(), QStringLiteral("Print"));
    EXPECT_LT(form->LabOK.at(1)->x(), form->LabOK.at(0)->x());

    // The pointer over a button underlines it; over the window itself, neither.
    auto moveOver = [](QWidget *widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    moveOver(form->LabOK.at(1));
    EXPECT_TRUE(form->LabOK.at(1)->font().underline());
    EXPECT_FALSE(form->LabOK.at(0)->font().underline());
    // Print is still underlined from the move before, so this checks that the form itself takes
    // the underline away again.
    moveOver(form);
    EXPECT_FALSE(form->LabOK.at(1)->font().underline());
}

TEST_F(Award, ItsPicturesFitTheForm)
{
    // The background is drawn at twice the form's size; the ornament lies over it on a clear ground.
    QImage background;
    ASSERT_TRUE(background.loadFromData(platform::loadResource(QStringLiteral("AWARD_PIC"))));
    // Twice 1025 by 769, the form's size, is exactly 2050 by 1538.
    EXPECT_EQ(background.size(), QSize(2050, 1538));
    QImage ornament;
    ASSERT_TRUE(ornament.loadFromData(platform::loadResource(QStringLiteral("STAR_PIC"))));
    EXPECT_TRUE(ornament.hasAlphaChannel());
    // The corner pixel must be fully transparent, or a box around the ornament would cover the
    // background.
    EXPECT_EQ(qAlpha(ornament.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(ornament.pixel(ornament.width() / 2, ornament.height() / 2)), 255); // the star
}

TEST_F(Award, ItsBackgroundIsDecodedAtTheSizeItIsShown)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    // The expected size is asked of pixelSize instead of being written as 1025 by 769, since a
    // screen's scale can make the two differ. The second check makes sure that the full-size
    // picture was not simply kept.
    EXPECT_EQ(form->background().size(), certificate::pixelSize(form));
    EXPECT_LT(form->background().width(), 2050);
}

TEST_F(Award, APictureIsDecodedAtItsShownSizeOnlyWhenItIsLarger)
{
    const QString name = QStringLiteral("AWARD_PIC");
    // Decoding smaller needs both sides to fit within the picture. 3000 by 1000 is lower than 1538
    // but wider than 2050, so the whole picture comes back, not one squeezed in height alone.
    const struct {
        QSize shown;
        QSize decoded;
    } cases[] = {
        {QSize(), QSize(2050, 1538)},           // no place given: whole
        {QSize(1025, 769), QSize(1025, 769)},   // half the size
        {QSize(4100, 3076), QSize(2050, 1538)}, // never enlarged
        {QSize(3000, 1000), QSize(2050, 1538)}, // larger one way: whole
    };
    for (const auto &c : cases)
        EXPECT_EQ(certificate::loadResourcePicture(name, c.shown).size(), c.decoded) << c.shown.width();
    // Scaled in the decoder, it shows the same picture as the whole one shrunk.
    const QImage scaled = certificate::loadResourcePicture(name, QSize(1025, 769)).toImage();
    const QImage shrunk = certificate::loadResourcePicture(name).toImage().scaled(1025, 769, Qt::IgnoreAspectRatio,
                                                                                  Qt::SmoothTransformation);
    const QPoint middle(512, 384);
    for (int channel = 0; channel < 3; ++channel) {
        const auto part = [channel](QRgb pixel) { return channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel); };
        // The decoder and Qt's smooth scaling blend neighbouring pixels differently, so each
        // colour channel may be off by up to 24 of 255.
        EXPECT_NEAR(part(scaled.pixel(middle)), part(shrunk.pixel(middle)), 24);
    }
    // A size is given here too, so the scaling path must also report an unknown name by throwing,
    // not by returning an empty picture.
    EXPECT_THROW(certificate::loadResourcePicture(QStringLiteral("NoSuchPicture"), QSize(10, 10)), platform::RuntimeError);
}

TEST_F(Award, DoneUnloadsTheAward)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    // The form is deleted during this test, and a QPointer turns null when that happens, whereas
    // the plain pointer would dangle.
    QPointer<Yeehaa> alive(form);
    test::clickMiddle(form->LabOK.at(0));
    // The click only asks for the deletion; sending the deferred deletes carries it out without
    // running the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(platform::captionExists(kCertificate));
}

// The window manager's close unloads the award as Done does.
TEST_F(Award, TheWindowManagersCloseUnloadsTheAward)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    QPointer<Yeehaa> alive(form);
    test::closeFromWindowManager(form);
    // The close, like Done, leaves the deletion pending, so it is sent here before the form is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(forms::loadedForms().isEmpty()) << "with no form loaded the program ends";
    EXPECT_FALSE(platform::captionExists(kCertificate));
}

// The older user class and the start routine's errors.

TEST_F(Award, TheOlderUserClassReadsTheRowOfTheModulesLearnerId)
{
    setLastUserName(QStringLiteral("Ana López"));
    {
        // The learner id is 0 after the state's reset in SetUp. Without a row for it the name from
        // the preferences is still read, and the other fields checked here stay at 0, false or
        // empty.
        const award::User nobody; // no row of UserID 0
        EXPECT_EQ(nobody.LastUser, QStringLiteral("Ana López"));
        EXPECT_EQ(nobody.UserID, 0);
        EXPECT_EQ(nobody.CurrUser, QString());
        EXPECT_FALSE(nobody.CJDone);
        EXPECT_EQ(nobody.Gender, QString());
    }
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.AddNew();
        rs["UserID"] = 0;
        rs["FullName"] = QStringLiteral("Cero Ceros");
        // The two scores get different values because their names cross over: REZScore ends up in
        // Score (120) and the column Score in VocScore (5). Equal values would hide a mix-up.
        rs["REZScore"] = 120;
        rs["Score"] = 5;
        rs["LastLevelFinished"] = 3;
        rs["REZLastLevelFinished"] = 0;
        rs["REZStartLevel"] = 2;
        rs["CourseCompleted"] = 1;
        rs["Gender"] = QVariant();
        rs["LearningLanguage"] = 2;
        rs["Age"] = 30;
        rs["IsAdmin"] = 1;
        rs.Update();
    }
    const award::User zero;
    EXPECT_EQ(zero.CurrUser, QStringLiteral("Cero Ceros"));
    EXPECT_EQ(zero.Score, 120);
    EXPECT_EQ(zero.VocScore, 5);
    EXPECT_EQ(zero.UserLastLeveVocDone, 3);
    EXPECT_TRUE(zero.VocDone);      // a score above 0 is enough: the limit reads as 0
    EXPECT_TRUE(zero.CJDone);       // true exactly when the last grammar level is 0
    EXPECT_EQ(zero.StartLevel, 2);
    EXPECT_EQ(zero.CourseCompleted, 1);
    // A null gender in an existing row reads as "F", while the missing row above left the field
    // empty.
    EXPECT_EQ(zero.Gender, QStringLiteral("F"));
    // The language is kept as the text of its code, not as the name that the award shows.
    EXPECT_EQ(zero.Language, QStringLiteral("2"));
    EXPECT_EQ(zero.Age, 30);
    EXPECT_EQ(zero.IsAdminLastUser, 1);
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(Award, AnUnreadableDataFileShowsItsErrorsAndNoAward)
{
    // With the award's handler installed the data layer's error arrives as one of the award's own
    // boxes, so it is looked for in `shown`.
    award::installMessageHandler();
    ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(platform::captionExists(kCertificate));
    // GetConn says why, once; no read after it adds a box of its own.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).text, test::missingDataFileText());
    for (const test::ShownMessage &message : shown) {
        EXPECT_EQ(message.title, QStringLiteral("Dravel Services The Quorvin Method"));
        EXPECT_EQ(message.icon, int(QMessageBox::Warning)); // style 0
        EXPECT_EQ(message.buttons, int(QMessageBox::Ok));
    }
}

TEST_F(Award, ShowMessageStyles)
{
    // Each row gives a style and the box it must produce. 292 is 36 plus 256, and its row differs
    // from that of 36 only in the default button, No instead of Yes. The question styles also get
    // three blanks after the text.
    const struct {
        int style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton yes; // the answer that returns true; NoButton: none does
        const char *suffix;
    } cases[] = {
        {1, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Ok, "   "},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes, "   "},
        {292, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Yes, "   "},
        {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton, ""},
        {0, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        shown.clear();
        // One answer for one box: the first ShowMessage uses it up, so the second finds the list
        // empty, opens its box and runs `during`.
        answers = {c.yes == QMessageBox::NoButton ? int(QMessageBox::Ok) : int(c.yes)};
        EXPECT_EQ(award::ShowMessage(QStringLiteral("Text?"), c.style), c.yes != QMessageBox::NoButton);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0).title, QStringLiteral("Dravel Services The Quorvin Method"));
        EXPECT_EQ(shown.at(0).text, QStringLiteral("Text?") + QString::fromLatin1(c.suffix));
        EXPECT_EQ(shown.at(0).icon, int(c.icon));
        EXPECT_EQ(shown.at(0).buttons, int(c.buttons));
        // Rows with NoButton name no expected default, so nothing is compared for them.
        if (c.defaultButton != QMessageBox::NoButton) {
            EXPECT_EQ(shown.at(0).defaultButton, int(c.defaultButton));
        }

        // Esc answers Cancel or No.
        during = [](QMessageBox &box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
        };
        // This holds for the styles with just an OK button too, since for them no answer returns
        // true.
        EXPECT_FALSE(award::ShowMessage(QStringLiteral("Text?"), c.style));
        during = {};
    }
}

// The ornaments.

TEST_F(Award, TheOrnamentsFillAndEmptyInTurn)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Timer2->interval(), 200);
    EXPECT_EQ(visibleOrnaments(form), QStringLiteral("11111")); // shown from the start
    // Each row is the state after one tick. Ticks 1 to 5 count the position up to 5, and the fifth
    // sets the longer pause of 400. Tick 6 hides all and turns the direction; ticks 7 to 11 show
    // them from the right while the position falls to 0. Tick 12 hides all and turns back, and
    // tick 13 shows the first ornament from the left.
    const struct {
        const char *visible;
        int interval;
        int position;
        bool rightToLeft;
    } ticks[] = {
        // The first pass changes nothing: the ornaments are already shown.
        {"11111", 100, 1, false}, {"11111", 100, 2, false}, {"11111", 100, 3, false},
        {"11111", 100, 4, false}, {"11111", 400, 5, false},
        {"00000", 100, 5, true},
        {"00001", 100, 4, true}, {"00011", 100, 3, true}, {"00111", 100, 2, true},
        {"01111", 100, 1, true}, {"11111", 400, 0, true},
        {"00000", 400, 0, false}, // the interval stays as it was
        {"10000", 100, 1, false}, // the next pass shows them one by one
    };
    int number = 0;
    for (const auto &tick : ticks) {
        SCOPED_TRACE(++number);
        // Called directly, so the sequence does not depend on real time; the interval is read
        // merely as a value.
        form->Timer2_Timer();
        EXPECT_EQ(visibleOrnaments(form), QString::fromLatin1(tick.visible));
        EXPECT_EQ(form->Timer2->interval(), tick.interval);
        EXPECT_EQ(form->animationPosition(), tick.position);
        EXPECT_EQ(form->animationRightToLeft(), tick.rightToLeft);
    }
}

// Printing.

class AwardPrint : public test::AwardTest {
protected:
    Yeehaa *startLearner()
    {
        // Both rows must be in the data file before start(), which reads them.
        addUser(4, QStringLiteral("José Muñoz Peña"), 4);
        setLastUserName(QStringLiteral("José Muñoz Peña"));
        return start();
    }
};

TEST_F(AwardPrint, NoResumesTheOrnamentsWhereTheyStopped)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    // Five ticks count up, the sixth hides all and turns round, and the seventh shows the
    // rightmost ornament: position 4, going right to left, with "00001" showing.
    for (int i = 0; i < 7; ++i)
        form->Timer2_Timer();
    ASSERT_EQ(form->animationPosition(), 4);
    answers = {QMessageBox::No};
    form->LabOK_Click(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).text,
              QStringLiteral("If you continue, Award will be printed.\r\n\r\nDo you want to continue?   "));
    EXPECT_EQ(shown.at(0).buttons, int(QMessageBox::Yes | QMessageBox::No));
    // Position and direction survive the question, but the ornament shown before it is hidden and
    // the timer has its longer interval, so the pass goes on from 4 over an empty row.
    EXPECT_EQ(form->Timer2->interval(), 400);
    EXPECT_EQ(form->animationPosition(), 4);
    EXPECT_TRUE(form->animationRightToLeft());
    EXPECT_EQ(visibleOrnaments(form), QStringLiteral("00000"));
    EXPECT_TRUE(buttonsVisible(form));
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(AwardPrint, YesPrintsAndLeavesTheOrnamentsHiddenAndStillUntilALaterNo)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    int dialogs = 0;
    // The hook counts its calls and would agree to print, so a dialog opened by mistake shows up
    // in the count.
    certificate::setPrinterDialog([&dialogs](QPrinter &, QWidget *) { return ++dialogs > 0; });
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    // Emptied first, so that the image found later must come from this printing and not from an
    // earlier test.
    QGuiApplication::clipboard()->clear();
    answers = {QMessageBox::Yes};
    form->LabOK_Click(1);
    EXPECT_TRUE(QFile::exists(pdfPath()));
    EXPECT_EQ(dialogs, 0); // KLD_PRINT_PDF prints without a dialog
    EXPECT_EQ(form->Timer2->interval(), 0);
    EXPECT_EQ(visibleOrnaments(form), QStringLiteral("00000"));
    EXPECT_TRUE(buttonsVisible(form));
    // The capture went to the clipboard first: the window's own image.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), form->size() * form->devicePixelRatio());

    answers = {QMessageBox::No};
    form->LabOK_Click(1);
    // Printing left the interval at 0, and it takes the No of a second question to set it to 400
    // again.
    EXPECT_EQ(form->Timer2->interval(), 400);
}

TEST_F(AwardPrint, ThePrinterDialogDecides)
{
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    // Cancel prints nothing: the buttons return and the ornaments go on as after No.
    int dialogs = 0;
    // No PDF variable is set in this test, so the printing has to come through this hook.
    // Returning false stands for Cancel, and the printer must already be landscape when the dialog
    // gets it.
    certificate::setPrinterDialog([&dialogs](QPrinter &printer, QWidget *) {
        ++dialogs;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        return false;
    });
    answers = {QMessageBox::Yes};
    form->LabOK_Click(1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(buttonsVisible(form));
    EXPECT_EQ(form->Timer2->interval(), 400);
    // The one entry is the question itself.
    EXPECT_EQ(shown.size(), 1); // no failure message

    // OK prints where the dialog left the printer (here: to a file, as "Print to File" does).
    const QString chosen = course.path() + QStringLiteral("/chosen.pdf");
    // The hook gets the printer by reference, so what it sets here is what the printing afterwards
    // uses.
    certificate::setPrinterDialog([&chosen](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        return true;
    });
    answers = {QMessageBox::Yes};
    form->LabOK_Click(1);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(form->Timer2->interval(), 0);
}

TEST_F(AwardPrint, AFailureIsShownAndTheButtonsReturn)
{
    // The folder does not exist, so the PDF cannot be opened for writing and the failure path
    // runs.
    qputenv(certificate::kPrintPdfVariable,
            QFile::encodeName(course.path() + QStringLiteral("/no/such/folder/award.pdf")));
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    // Two boxes are expected, so two answers are queued: Yes to the question, then OK to the
    // failure message.
    answers = {QMessageBox::Yes, QMessageBox::Ok};
    form->LabOK_Click(1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).text, QStringLiteral("The award could not be printed."));
    EXPECT_EQ(shown.at(1).icon, int(QMessageBox::Critical));
    EXPECT_TRUE(buttonsVisible(form));
}

TEST_F(AwardPrint, ThePdfIsOneLandscapePageWithTheWholeCertificateAndItsTexts)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    answers = {QMessageBox::Yes};
    form->LabOK_Click(1);
    ASSERT_TRUE(QFile::exists(pdfPath()));

    const test::PrintedPdf pdf = test::readPrintedPdf(pdfPath(), course.path());
    // Checked first, since a failed tool leaves its fields at their defaults and the checks below
    // would then fail for a misleading reason.
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.pageSize.width(), pdf.pageSize.height()); // landscape

    for (const char *expected : {"José Muñoz Peña", "Excellence", "English", "The Quorvin Method", "December 16, 2026"})
        EXPECT_TRUE(pdf.text.contains(QString::fromUtf8(expected))) << expected << " not in: " << pdf.text.toStdString();
    // The buttons are part of the window but not of the certificate, so their captions must not
    // reach the paper.
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("Done")));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("Print")));

    // The whole certificate is on the page, with its proportions.
    const QImage &page = pdf.firstPage;
    ASSERT_FALSE(page.isNull());
    const QRect box = test::inkBox(page);
    // Ink touching an edge of the page would mean that the certificate may be cut off there.
    EXPECT_GT(box.left(), 0);
    EXPECT_GT(box.top(), 0);
    EXPECT_LT(box.right(), page.width() - 1);
    EXPECT_LT(box.bottom(), page.height() - 1);
    // The form's proportions are 1025 / 769, about 1.333, so a ratio between about 1.303 and 1.363
    // passes; a certificate stretched to fill the page would not keep it on A4, which is about
    // 1.414.
    EXPECT_NEAR(double(box.width()) / box.height(), 1025.0 / 769.0, 0.03);
    // Centred: left and right margins equal within 2%% of the page's width, top and bottom within 2%% of
    // its height; and as large as the printable area allows (a margin of at most about a centimetre).
    const test::Margins margins = test::inkMargins(page);
    // The page is rendered at 40 dots an inch, so on landscape A4, about 468 pixels wide, 2% is
    // some 9 pixels.
    EXPECT_LE(std::abs(margins.left - margins.right), page.width() * 0.02) << margins.left << " " << margins.right;
    EXPECT_LE(std::abs(margins.top - margins.bottom), page.height() * 0.02) << margins.top << " " << margins.bottom;
    // Keeping the proportions lets the certificate reach the printable limit in one direction
    // only, so the smaller of the two margins is the one held to 4%, about 19 pixels or 1.2 cm on
    // A4.
    EXPECT_LE(std::min(margins.left, margins.top), page.width() * 0.04);
    EXPECT_GT(box.width(), page.width() * 0.85); // the certificate fills the page's width
}

// The end timer.

TEST_F(Award, TheEndTimerShowsTheAwardAgainTwiceThenEndsTheProgram)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Timer1->interval(), 30000);
    // Hidden by hand, so that the tick has something to bring back.
    form->hide();
    // The count goes to 1 and then 2 with the program still running, and the third tick ends it.
    // At 30000 ms a tick that is 90 seconds after the timer starts.
    form->Timer1_Timer();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->endTimerCount(), 1);
    form->Timer1_Timer();
    EXPECT_EQ(form->endTimerCount(), 2);
    EXPECT_FALSE(forms::programEnded());
    form->Timer1_Timer();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_EQ(form->Timer1->interval(), 0);
    // The ended form still exists here, because its deletion is only pending; that is why its
    // timer could be read above and why the pointer can be set now.
    QPointer<Yeehaa> alive(form);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(AwardPrint, TheEndClosesTheQuestionAndPrintsNothing)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    bool closed = false;
    // No answer is queued, so the question really opens and this runs while LabOK_Click is still
    // waiting for it. The three ticks end the program in the middle of that call.
    during = [form, &closed](QMessageBox &box) {
        for (int tick = 0; tick < 3; ++tick)
            form->Timer1_Timer();
        // Noted inside the hook, since the box is not at hand once LabOK_Click has returned.
        closed = !box.isVisible();
    };
    form->LabOK_Click(1);
    // Nobody pressed a button, so the box answers NoButton, which must not be taken for Yes.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(AwardPrint, TheEndDuringThePrinterDialogPrintsNothing)
{
    Yeehaa *form = startLearner();
    ASSERT_NE(form, nullptr);
    const QString chosen = pdfPath();
    // The dialog ends the program and still returns true, as if OK had been pressed. The printing
    // therefore has to look at the program's state after the dialog and not rely on its answer
    // alone.
    certificate::setPrinterDialog([form, &chosen](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);
        for (int tick = 0; tick < 3; ++tick)
            form->Timer1_Timer();
        return true;
    });
    answers = {QMessageBox::Yes};
    form->LabOK_Click(1);
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(QFile::exists(chosen));
    // The single entry is the question: giving up because the program ended does not count as a
    // failed printing.
    EXPECT_EQ(shown.size(), 1); // no failure message either
}

// The music.

TEST_F(Award, TheMusicPlaysFromTheAwardsFirstPaintUntilItIsUnloaded)
{
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    // Loaded, not yet on the screen: the sound library is not loaded ahead of the first paint.
    EXPECT_TRUE(soundTrace().isEmpty());
    bool painted = false;
    // The left side of the && stores whether the form is exposed before the music is asked about,
    // so `painted` keeps its last value even if the wait runs out, and the checks below tell the
    // two failures apart.
    test::runEventsUntil([&] { return (painted = !form->visibleRegion().isEmpty()) && form->musicPlaying(); });
    EXPECT_TRUE(painted);
    EXPECT_EQ(soundTrace(), QStringList{QStringLiteral("Plovik.wav")});
    EXPECT_TRUE(form->musicPlaying());
    // SDL's dummy driver opens one device at a time: another play starts only once the award's
    // device is closed.
    platform::BackgroundPlay other;
    // The refusal is indirect proof that the award holds the sound device at this moment.
    EXPECT_FALSE(other.start(certificate::musicPath()));
    form->LabOK_Click(0);
    // The device is given back once the form is gone, so the pending deletion must be carried out
    // before the second try.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.start(certificate::musicPath()));
}

TEST_F(Award, WithoutTheMusicFileTheAwardIsSilent)
{
    ASSERT_TRUE(QFile::remove(certificate::musicPath()));
    Yeehaa *form = start();
    ASSERT_NE(form, nullptr);
    // The condition is never true, so the loop runs for the whole bound: 100 ms beyond the latest
    // moment the music may start. Checking earlier could pass just because the start was still to
    // come.
    test::runEventsUntil([] { return false; }, certificate::kMusicLatestStartMs + 100); // past its start
    EXPECT_FALSE(form->musicPlaying());
    EXPECT_TRUE(soundTrace().isEmpty());
    // A missing music file must not bring up a message either.
    EXPECT_TRUE(shown.isEmpty());
}
