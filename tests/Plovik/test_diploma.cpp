// The diploma: whose diploma it shows and in which languages, its message box, copying and printing,
// the end timer and the music; and the installed program.
#include "certificate_clock.h"
#include "certificate_print.h"
#include "certificate_test_support.h"
#include "certificate_window.h"
#include "child_client.h"
#include "diploma_main.h"
#include "fitted_label.h"
#include "frm_diploma.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/wait.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "support/data_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <csignal>
#include <functional>

using namespace kld;
using diploma::FrmDiploma;

namespace {

const QString kCertificate = QStringLiteral("Certificate");
const QString kDiplomaProgram = QStringLiteral(KLD_DIPLOMA_PROGRAM);
const QString kDiplomaBundle = QStringLiteral(KLD_DIPLOMA_BUNDLE);
const QString kMusic = QStringLiteral(KLD_CERTIFICATE_MUSIC);

// The tests compare the box's text with this one character by character, including the \r\n line
// ends and the blank lines.
const QString kEnglishHelp = QStringLiteral("Using the mouse, select Diploma image on the screen.\r\n\r\n"
                                            "1. Click \"Print\" to print directly or\r\n\r\n"
                                            "2. Print selected image with another app\r\n\r\n\r\n"
                                            "Do you want to continue?");
const QString kSpanishHelp = QStringLiteral("Usando el ratón, seleccionar el Diploma en la pantalla.\r\n\r\n"
                                            "1. Hacer un clic a \"Imprimir\" para usar la\r\n"
                                            "      impresora directamente o\r\n\r\n"
                                            "2. Imprimir la imagen seleccionada usando\r\n"
                                            "      otra aplicación\r\n\r\n"
                                            "¿Desea continuar?");

// A clipboard image and a grabbed one may store their pixels in different formats, so both are
// converted first. A null image counts as unequal, otherwise two pictures that failed to load
// would pass as the same.
bool sameImage(const QImage &a, const QImage &b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// No size is given, so the picture comes whole, in contrast to the form, which asks for it at the
// size it shows.
QImage resourceImage(const char *name)
{
    return certificate::loadResourcePicture(QString::fromLatin1(name)).toImage();
}

// A message box of the diploma as it was shown.
struct ShownBox {
    // Copied while the box is open, because it may be gone by the time the test looks.
    QString text;
    QString caption;
    QImage icon;
    QStringList buttons; // the words of the visible buttons, left to right
};

// What a test does to the next box that opens.
using BoxAction = std::function<void(forms::MessageBox *)>;

// Runs later, when the box opens. The tests use 0 for OK, 1 for Cancel and 2 for the single button
// of a report.
BoxAction clickButton(int index)
{
    return [index](forms::MessageBox *box) { box->Lab_Click(index); };
}

// The key is sent as an event, so it takes the way a real key press takes through the box.
// sendEvent returns after delivery, so the event can live on the stack.
BoxAction pressKey(int key)
{
    return [key](forms::MessageBox *box) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    };
}

class DiplomaTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        test::isolateCaptions();
        // The end flag and the diploma's state belong to the process and not to a form, so what an
        // earlier test left must be cleared here.
        forms::resetProgramEnded();
        diploma::state() = diploma::DiplomaState();
        // A fixed day gives the expected dates known texts: January 1, 2027, or 1 de enero de
        // 2027.
        certificate::setToday(QDate(2027, 1, 1));
        ASSERT_TRUE(platform::useResourceBundle(kDiplomaBundle));
        ASSERT_TRUE(QFile::copy(kMusic, certificate::musicPath()));
        qputenv(platform::kSoundTraceVariable, QFile::encodeName(tracePath()));
        qputenv("SDL_AUDIODRIVER", "dummy");
        // SDL picks its driver when its audio is opened. Closing it here makes the next play open
        // it again with the dummy driver, which needs no sound card.
        platform::shutdownSound();
        watchBoxes();
    }

    void TearDown() override
    {
        // The watcher goes first, so that no tick meets a box while the forms are being unloaded.
        // Deleting it is harmless if SetUp stopped before creating it.
        delete m_boxWatch;
        test::unloadAll();
        // From here on the settings that outlast a form are undone: the day, the environment, the
        // sound, and the course title, which learner codes 3 and 4 turn Spanish.
        certificate::setToday(std::nullopt);
        qunsetenv(certificate::kPrintPdfVariable);
        qunsetenv(platform::kSoundTraceVariable);
        platform::shutdownSound();
        platform::setCourseTitleSpanish(false);
        forms::resetProgramEnded();
        DataFileTest::TearDown();
    }

    // A user row as the user administration saves it: UserName keeps the full name up to and
    // including its last blank ("Ana ").
    void addUser(qint64 id, const QString &fullName, const QVariant &learnerCode, bool admin, int level)
    {
        // The recordset is opened on the table, and AddNew starts a row that Update stores.
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
        rs.AddNew();
        rs["UserID"] = id;
        rs["FullName"] = fullName;
        // In "Ana López" the last blank is at index 3, so the first 4 characters are kept. A name
        // without a blank gives -1 + 1 = 0, an empty UserName.
        rs["UserName"] = fullName.left(fullName.lastIndexOf(QLatin1Char(' ')) + 1);
        rs["LearningLanguage"] = learnerCode;
        rs["IsAdmin"] = admin ? 1 : 0;
        rs["REZLastLevelFinished"] = level;
        rs.Update();
    }

    void setLastUserName(const QVariant &name)
    {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
        // The table is used with a single row: it is added the first time and overwritten after
        // that.
        if (rs.RecordCount() == 0)
            rs.AddNew();
        rs["LastUserName"] = name;
        rs.Update();
    }

    // The administrator at level 80 with this learner code, and the diploma shown.
    FrmDiploma *startWith(const QVariant &learnerCode, const QString &name = QStringLiteral("Ana López"))
    {
        // The number is fixed at 5, so a test that calls this more than once has to delete the
        // earlier user first.
        addUser(5, name, learnerCode, true, 80);
        return diploma::Main();
    }

    QString tracePath() const { return course.path() + QStringLiteral("/trace.txt"); }
    QString pdfPath() const { return course.path() + QStringLiteral("/diploma.pdf"); }

    static QStringList buttonWords(const FrmDiploma *form)
    {
        QStringList words;
        // Button 1 stands to the left of button 0, so this order gives the words as they are read
        // on the form.
        for (const int index : {1, 0}) {
            // isVisibleTo asks whether the button is hidden within the form, so the answer does
            // not depend on the form itself being on the screen.
            if (form->LabOK.at(index)->isVisibleTo(form))
                words << form->LabOK.at(index)->text();
        }
        return words;
    }

    // Every box that opens is recorded in `shown` and given the next of `boxActions`; a box that
    // nobody expected fails the test and is closed with Esc.
    QList<BoxAction> boxActions;
    QList<ShownBox> shown;

private:
    void watchBoxes()
    {
        // A box holds up the code that opened it until it is answered, so the test cannot act
        // after the call. This timer ticks in the box's own event loop and answers from there.
        m_boxWatch = new QTimer;
        QObject::connect(m_boxWatch, &QTimer::timeout, m_boxWatch, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<forms::MessageBox *>(widget);
                // The watcher ticks on while a box is open, so a box already dealt with is passed
                // over.
                if (!box || !box->isVisible() || m_handled.contains(box))
                    continue;
                // Noted before the action runs: an action that processes events could let the
                // timer tick again and handle the same box twice.
                m_handled << box;
                // Text, caption, icon and buttons are read before the action, which usually closes
                // the box.
                ShownBox seen{box->Msg->text(), platform::formCaption(box),
                              box->IconImage ? box->IconImage->pixmap().toImage() : QImage(), {}};
                for (const QLabel *word : box->Lab) {
                    if (word->isVisibleTo(box))
                        seen.buttons << word->text();
                }
                shown << seen;
                if (boxActions.isEmpty()) {
                    ADD_FAILURE() << "an unexpected box: " << seen.text.toStdString();
                    pressKey(Qt::Key_Escape)(box);
                } else {
                    // The action is taken off the list before it is called, so a further box
                    // opened meanwhile gets the next one.
                    boxActions.takeFirst()(box);
                }
            }
        });
        m_boxWatch->start(10);
    }

    QTimer *m_boxWatch = nullptr;
    // QPointers turn null when their box is deleted. With plain pointers, a new box at the same
    // address could be taken for one already handled, and the test would hang.
    QList<QPointer<forms::MessageBox>> m_handled;
};

class Diploma : public DiplomaTest {};

} // namespace

// Whose diploma, in which languages.

TEST_F(Diploma, PictureDateAndButtonsFollowTheLearnerCode)
{
    const char *english = "DIPLOMA_1";
    const char *spanish = "DIPLOMA_3";
    // Two groupings cross here. Picture and title go together for 1 and 2 against 3 and 4, while
    // the date and the buttons are Spanish for 2 and 3 and English for 1 and 4.
    const struct {
        QVariant code;
        const char *picture;
        const char *date;
        const char *copy;
        const char *cancel;
        const char *title;
    } cases[] = {
        {1, english, "January 1, 2027", "Copy", "Cancel", "The Quorvin Method"},
        {2, english, "1 de enero de 2027", "Copiar", "Cancelar", "The Quorvin Method"},
        {3, spanish, "1 de enero de 2027", "Copiar", "Cancelar", "El Método Quorvin"},
        {4, spanish, "January 1, 2027", "Copy", "Cancel", "El Método Quorvin"},
        {7, english, "January 1, 2027", "Copy", "Cancel", "The Quorvin Method"},       // read as 1
        {QVariant(), english, "January 1, 2027", "Copy", "Cancel", "The Quorvin Method"}, // read as 1
    };
    // One user serves the whole table; the loop rewrites the code in this row before each start.
    addUser(5, QStringLiteral("Ana López"), 1, true, 80);
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("learner code %1").arg(c.code.toString()).toStdString());
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = 5"), rs);
        rs["LearningLanguage"] = c.code;
        rs.Update();

        // A fresh start each round, since the code is taken from the data file at loading.
        FrmDiploma *form = diploma::Main();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // Decoded at the size it is shown, not whole.
        const QSize shown = certificate::pixelSize(form->FormPic);
        EXPECT_EQ(form->FormPic->pixmap().size(), shown);
        // The whole picture is 2048 pixels wide, so a smaller size shows that it was scaled on
        // loading.
        EXPECT_LT(shown.width(), 2048);
        EXPECT_TRUE(sameImage(form->FormPic->pixmap().toImage(),
                              certificate::loadResourcePicture(QString::fromLatin1(c.picture), shown).toImage()));
        // The other picture must differ at this size too, otherwise the match above would prove
        // nothing.
        EXPECT_FALSE(sameImage(form->FormPic->pixmap().toImage(),
                               certificate::loadResourcePicture(QString::fromLatin1(c.picture == english ? spanish : english),
                                                                shown).toImage()));
        EXPECT_EQ(form->Student->text(), QStringLiteral("Ana López"));
        EXPECT_EQ(form->Label2->text(), QString::fromUtf8(c.date));
        EXPECT_EQ(buttonWords(form), (QStringList{QString::fromLatin1(c.copy), QString::fromLatin1(c.cancel)}));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(platform::formCaption(form), kCertificate);
        // The form is unloaded before the next round, so the next Main cannot meet this one.
        test::unloadAll();
    }
    // Here the name means the fixture's list of boxes again; inside the loop it was the picture's
    // size.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(Diploma, TheSpanishDateTakesDayMonthAndYearFromTheDayOfLoading)
{
    const struct {
        QDate day;
        const char *spanish;
        const char *english;
    } cases[] = {
        {QDate(2026, 12, 16), "16 de diciembre de 2026", "December 16, 2026"},
        {QDate(2027, 2, 28), "28 de febrero de 2027", "February 28, 2027"},
        {QDate(2027, 9, 9), "9 de septiembre de 2027", "September 9, 2027"},
    };
    addUser(5, QStringLiteral("Ana López"), 2, true, 80);
    for (const auto &c : cases) {
        // Set before Main, because the form takes its date while loading and keeps it in
        // dtFinished.
        certificate::setToday(c.day);
        FrmDiploma *form = diploma::Main();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->dtFinished, c.day);
        // The day has no leading zero and the month no capital: September 9 becomes "9 de
        // septiembre de 2027".
        EXPECT_EQ(form->GetDateNow(), QString::fromLatin1(c.spanish));
        EXPECT_EQ(form->Label2->text(), QString::fromLatin1(c.spanish));
        EXPECT_EQ(certificate::englishDate(form->dtFinished), QString::fromLatin1(c.english));
        test::unloadAll();
    }
}

TEST_F(Diploma, ShowsTheFullNameOfTheLowestAdministratorAtLevel80)
{
    // Taken before the users are added, as a control: the last check shows that a write does
    // change these bytes.
    const QByteArray before = test::fileBytes(platform::dataFilePath());
    // User 9 qualifies and is stored first, but 4 is the lower number and wins. Users 3 and 2 are
    // lower still, and each fails one of the two conditions.
    addUser(9, QStringLiteral("Beto Ruiz"), 1, true, 80);
    addUser(3, QStringLiteral("Carla Díaz"), 1, false, 80); // not an administrator
    addUser(2, QStringLiteral("Dora Gil"), 1, true, 79);    // not finished
    addUser(4, QStringLiteral("Ana López"), 2, true, 80);   // UserName "Ana "
    const QByteArray file = test::fileBytes(platform::dataFilePath());
    FrmDiploma *form = diploma::Main();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Student->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(diploma::state().LearnerID, 4);
    // The date is Spanish because user 4 has code 2; user 9, with code 1, would have given an
    // English one.
    EXPECT_EQ(form->Label2->text(), QStringLiteral("1 de enero de 2027"));
    // Compared byte by byte after the form has loaded, so a write during the start would show.
    EXPECT_EQ(test::fileBytes(platform::dataFilePath()), file) << "the diploma wrote to the data file";
    EXPECT_NE(before, file);
}

TEST_F(Diploma, WithoutAnAdministratorAtLevel80OrALastUserItEndsWithoutAWindow)
{
    // Each of the two users meets just one condition: level 79 as an administrator, level 80
    // without being one. The conditions must hold together in one row.
    addUser(4, QStringLiteral("Ana López"), 2, true, 79);
    addUser(5, QStringLiteral("Beto Ruiz"), 1, false, 80);
    EXPECT_EQ(diploma::Main(), nullptr);
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(platform::captionExists(kCertificate));

    // An administrator at 80, but LastUserName holds Null: the loading ends the program.
    addUser(6, QStringLiteral("Carla Díaz"), 1, true, 80);
    setLastUserName(QVariant());
    EXPECT_EQ(diploma::Main(), nullptr);
    // This end differs from the first: a user was found and loading began, so a form may still be
    // listed. What counts is that the program is marked as ended and nothing is visible.
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(platform::captionExists(kCertificate));
    for (QWidget *form : forms::loadedForms())
        EXPECT_FALSE(form->isVisible());
    test::unloadAll();
    EXPECT_TRUE(test::traceLines(tracePath()).isEmpty()); // no music either
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Diploma, AnUnreadableDataFileIsReportedInTheBoxAndNothingIsShown)
{
    // Installed before the failing start, so that the messages come as boxes of the diploma, where
    // the watcher can see and answer them.
    diploma::installMessageHandler();
    ASSERT_TRUE(QFile::remove(platform::dataFilePath()));
    // Both messages need an action, since a box without one fails the test.
    boxActions = {clickButton(2), clickButton(2)};
    EXPECT_EQ(diploma::Main(), nullptr);
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    ASSERT_EQ(shown.size(), 2); // GetConn's message, then the start routine's
    EXPECT_EQ(shown.at(0).text, test::missingDataFileText());
    EXPECT_TRUE(shown.at(1).text.startsWith(QStringLiteral("3709 "))) << shown.at(1).text.toStdString();
    for (const ShownBox &box : shown)
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("Other")});
}

TEST_F(Diploma, NamesArePlainTextAndATooWideOneIsDrawnSmaller)
{
    const struct {
        const char *name;
        bool smaller;
    } cases[] = {
        {"Ana & <b>Gil</b>", false},
        {"María de los Ángeles Fernández-Villanueva y Ibáñez de la Rosa", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // startWith adds user 5 each round, so the previous one is removed first.
        data::GetConn()->execute(QStringLiteral("DELETE FROM Users"));
        FrmDiploma *form = startWith(1, QString::fromUtf8(c.name));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Student->text(), QString::fromUtf8(c.name));
        // As plain text, the "&" and the tags of the first name stay visible characters. Otherwise
        // they could turn into a shortcut or bold type.
        EXPECT_EQ(form->Student->textFormat(), Qt::PlainText);
        // font() is the size asked for and drawnFont() the one that fits. They differ just for the
        // long name.
        EXPECT_EQ(form->Student->drawnFont().pixelSize() < form->Student->font().pixelSize(), c.smaller);
        test::unloadAll();
    }
}

TEST_F(Diploma, ItsPicturesAreDrawnAtTwiceTheForm)
{
    const QImage english = resourceImage("DIPLOMA_1");
    const QImage spanish = resourceImage("DIPLOMA_3");
    // The form's picture area has the proportions 1024 x 677, and twice that is 2048 x 1354.
    EXPECT_EQ(english.size(), QSize(2048, 1354));
    EXPECT_EQ(spanish.size(), QSize(2048, 1354));
    EXPECT_FALSE(sameImage(english, spanish)); // their words differ
    for (const char *icon : {"QMARK_PIC", "EXCLAMATION_PIC"})
        EXPECT_FALSE(resourceImage(icon).isNull()) << icon;
}

// The message box.

TEST_F(Diploma, TheBoxAsksWithAQuestionMarkAndReportsWithAnExclamationMark)
{
    const QImage question = resourceImage("QMARK_PIC");
    const QImage exclamation = resourceImage("EXCLAMATION_PIC");
    // The text alone turns a box into a question or a report, as the rows with code 1 show. Title
    // and Cancel word follow the learner code instead: codes 3 and 4 give "Cancelar", even under
    // an English text. In a report, Enter still answers True, while its button and Esc leave
    // False.
    const struct {
        qint32 code;
        QString text;
        BoxAction action;
        bool answer;
        bool isQuestion;
        QStringList buttons;
        const char *caption;
    } cases[] = {
        {1, kEnglishHelp, clickButton(0), true, true, {"OK", "Cancel"}, "The Quorvin Method"},
        {1, kEnglishHelp, clickButton(1), false, true, {"OK", "Cancel"}, "The Quorvin Method"},
        {2, kSpanishHelp, pressKey(Qt::Key_Return), true, true, {"OK", "Cancel"}, "The Quorvin Method"},
        {1, kEnglishHelp, pressKey(Qt::Key_Escape), false, true, {"OK", "Cancel"}, "The Quorvin Method"},
        {3, kSpanishHelp, pressKey(Qt::Key_Escape), false, true, {"OK", "Cancelar"}, "El Método Quorvin"},
        {4, kEnglishHelp, clickButton(1), false, true, {"OK", "Cancelar"}, "El Método Quorvin"},
        {1, "The diploma could not be printed.", clickButton(2), false, false, {"Other"}, "The Quorvin Method"},
        {2, "No se pudo imprimir el diploma.", pressKey(Qt::Key_Return), true, false, {"Other"}, "The Quorvin Method"},
        {3, "Problem Loading DIPLOMA_3", pressKey(Qt::Key_Escape), false, false, {"Other"}, "El Método Quorvin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1: %2").arg(c.code).arg(c.text.left(20)).toStdString());
        diploma::state().LearnerCode = c.code;
        // An earlier OK is left in the answer: every box starts again from False.
        boxActions = {clickButton(0), c.action};
        // This first box is answered with OK to leave True behind, which the ASSERT confirms.
        diploma::ShowMBoxMessage(QStringLiteral("Go on?"));
        ASSERT_TRUE(diploma::state().MessageAnswer);
        // Forgets the first box, so that index 0 below is the one under test.
        shown.clear();
        diploma::ShowMBoxMessage(c.text);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(diploma::state().MessageAnswer, c.answer);
        EXPECT_EQ(diploma::state().MessageText, c.text);
        EXPECT_EQ(shown.at(0).text, c.text);
        EXPECT_EQ(shown.at(0).buttons, c.buttons);
        EXPECT_EQ(shown.at(0).caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(sameImage(shown.at(0).icon, c.isQuestion ? question : exclamation));
    }
}

// Copying and printing.

TEST_F(Diploma, CopyAsksThenCopiesTheDiplomaWithoutButtonsAndOffersPrintTwoSecondsLater)
{
    // With this variable set, printing goes to the named PDF file, so the test needs no printer.
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    FrmDiploma *form = startWith(1);
    ASSERT_NE(form, nullptr);
    // Timer2's first tick, 200 ms after loading, only stops it.
    EXPECT_EQ(form->Timer2->interval(), 200);
    // The tests call the timer's method themselves instead of waiting, and read an interval of 0
    // as a stopped timer.
    form->Timer2_Timer();
    EXPECT_EQ(form->Timer2->interval(), 0);
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Copy"), QStringLiteral("Cancel")}));

    // Cancel in the question keeps the copy state.
    boxActions = {clickButton(1)};
    // Button 1 changes its role with the state, first Copy and later Print; button 0 stays Cancel.
    // The call returns after the box has been answered.
    form->LabOK_Click(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).text, kEnglishHelp);
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Copy"), QStringLiteral("Cancel")}));
    EXPECT_EQ(form->Timer2->interval(), 0);

    // OK: the buttons go, the clipboard gets the diploma as it shows without them.
    QGuiApplication::clipboard()->clear();
    boxActions = {clickButton(0)};
    // The buttons must be hidden before the form is grabbed, or they would be part of the copied
    // picture.
    form->LabOK_Click(1);
    EXPECT_TRUE(buttonWords(form).isEmpty());
    // The form is grabbed again in its present state, without buttons, to have something to
    // compare the clipboard with.
    const QImage withoutButtons = form->grab().toImage();
    EXPECT_TRUE(sameImage(QGuiApplication::clipboard()->image(), withoutButtons));
    EXPECT_EQ(form->IntWait, 2000);
    // The wait is an ordinary run of Timer2, told apart from the first one after loading by its
    // tag.
    EXPECT_EQ(form->Timer2->interval(), 2000);
    EXPECT_EQ(form->Timer2->tag(), QStringLiteral("Wait"));

    // Enter meanwhile does nothing: no question, the buttons stay hidden.
    form->Form_KeyDown(Qt::Key_Return);
    // Still the two boxes from before: one answered with Cancel and one with OK.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(buttonWords(form).isEmpty());

    // The same method as at the start, but with the "Wait" tag its tick brings up the Print
    // button.
    form->Timer2_Timer(); // two seconds later
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Print"), QStringLiteral("Cancel")}));
    EXPECT_EQ(form->Timer2->interval(), 0);

    // Esc goes back to Copy without printing; Enter then asks again.
    form->Form_KeyDown(Qt::Key_Escape);
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Copy"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(QFile::exists(pdfPath()));
    boxActions = {clickButton(0)};
    // Key_Enter is the key on the number pad, while Key_Return above is the main one; both must
    // work.
    form->Form_KeyDown(Qt::Key_Enter);
    EXPECT_EQ(shown.size(), 3);
    form->Timer2_Timer();

    // Print prints and goes back to Copy.
    form->LabOK_Click(1);
    EXPECT_TRUE(QFile::exists(pdfPath()));
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Copy"), QStringLiteral("Cancel")}));
    // The count is still 3: printing asks no question of its own.
    EXPECT_EQ(shown.size(), 3);
    // Neither Esc in the print state nor printing ends the program.
    EXPECT_FALSE(forms::programEnded());
}

TEST_F(Diploma, TheSpanishButtonsCopyAndPrintAlike)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    FrmDiploma *form = startWith(3);
    ASSERT_NE(form, nullptr);
    boxActions = {clickButton(0)};
    // The same key does two things here: with Copiar showing it asks and copies, and after the
    // timer's tick, with Imprimir showing, it prints.
    form->Form_KeyDown(Qt::Key_Return);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).text, kSpanishHelp);
    form->Timer2_Timer();
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Imprimir"), QStringLiteral("Cancelar")}));
    form->Form_KeyDown(Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(pdfPath()));
    EXPECT_EQ(buttonWords(form), (QStringList{QStringLiteral("Copiar"), QStringLiteral("Cancelar")}));
}

TEST_F(Diploma, ThePdfIsOneLandscapePageWithTheWholeDiploma)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    FrmDiploma *form = startWith(2, QStringLiteral("José Muñoz Peña"));
    ASSERT_NE(form, nullptr);
    // Print cannot be reached directly: the copy has to be confirmed and its wait has to end
    // first.
    boxActions = {clickButton(0)};
    form->LabOK_Click(1);
    form->Timer2_Timer();
    form->LabOK_Click(1);
    ASSERT_TRUE(QFile::exists(pdfPath()));

    const test::PrintedPdf pdf = test::readPrintedPdf(pdfPath(), course.path());
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.pageSize.width(), pdf.pageSize.height()); // landscape
    for (const char *expected : {"José Muñoz Peña", "1 de enero de 2027"})
        EXPECT_TRUE(pdf.text.contains(QString::fromUtf8(expected))) << expected << " not in: " << pdf.text.toStdString();
    // The three words the Spanish buttons can show. None may be in the PDF's text, so the page is
    // made without them.
    for (const char *button : {"Copiar", "Imprimir", "Cancelar"})
        EXPECT_FALSE(pdf.text.contains(QString::fromLatin1(button))) << button;

    // The whole diploma is on the page, with its proportions.
    const QImage &page = pdf.firstPage;
    ASSERT_FALSE(page.isNull());
    const QRect box = test::inkBox(page);
    // Ink touching an edge of the page would mean that the diploma was cut off there. The last
    // column is width - 1, hence the subtraction on the right and below.
    EXPECT_GT(box.left(), 0);
    EXPECT_GT(box.top(), 0);
    EXPECT_LT(box.right(), page.width() - 1);
    EXPECT_LT(box.bottom(), page.height() - 1);
    // 1024 / 677 is about 1.513. The tolerance of 0.03 allows for the rounding of the edges when
    // the page is turned into pixels.
    EXPECT_NEAR(double(box.width()) / box.height(), 1024.0 / 677.0, 0.03);
    // Centred: left and right margins equal within 2%% of the page's width, top and bottom within 2%% of
    // its height; and as large as the printable area allows (a margin of at most about a centimetre).
    const test::Margins margins = test::inkMargins(page);
    EXPECT_LE(std::abs(margins.left - margins.right), page.width() * 0.02) << margins.left << " " << margins.right;
    EXPECT_LE(std::abs(margins.top - margins.bottom), page.height() * 0.02) << margins.top << " " << margins.bottom;
    // One pair of margins may be wide, since the proportions are kept, so the smaller one is
    // tested. On a page 1000 pixels wide it may be 40 at most, and the ink must be wider than 850.
    EXPECT_LE(std::min(margins.left, margins.top), page.width() * 0.04);
    EXPECT_GT(box.width(), page.width() * 0.85);
}

TEST_F(Diploma, APrintFailureIsReportedInTheLanguageStudiedAndCopyReturns)
{
    // The folder does not exist, so the PDF cannot be written and printing fails in a way that can
    // be repeated.
    qputenv(certificate::kPrintPdfVariable,
            QFile::encodeName(course.path() + QStringLiteral("/no/such/folder/diploma.pdf")));
    const struct {
        QVariant code;
        const char *message;
        const char *copy;
    } cases[] = {
        {4, "The diploma could not be printed.", "Copy"},
        {2, "No se pudo imprimir el diploma.", "Copiar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        data::GetConn()->execute(QStringLiteral("DELETE FROM Users"));
        FrmDiploma *form = startWith(c.code);
        ASSERT_NE(form, nullptr);
        shown.clear();
        // The first action confirms the copy, the second closes the report of the failed print.
        boxActions = {clickButton(0), clickButton(2)};
        form->LabOK_Click(1);
        form->Timer2_Timer();
        form->LabOK_Click(1);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.at(1).text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.at(1).buttons, QStringList{QStringLiteral("Other")});
        // value(0) gives an empty string if no button is visible, so the comparison fails cleanly
        // instead of reading past the list.
        EXPECT_EQ(buttonWords(form).value(0), QString::fromLatin1(c.copy));
        test::unloadAll();
    }
}

// The end: Cancel, or the end timer.

TEST_F(Diploma, CancelEndsTheProgramAndTheMusicWithIt)
{
    FrmDiploma *form = startWith(1);
    ASSERT_NE(form, nullptr);
    // Events must run before the music reports that it is playing, so the test does not ask right
    // after Main.
    EXPECT_TRUE(test::runEventsUntil([form] { return form->musicPlaying(); }));
    EXPECT_EQ(test::traceLines(tracePath()), QStringList{QStringLiteral("Plovik.wav")});
    EXPECT_TRUE(form->musicPlaying());
    EXPECT_TRUE(platform::captionExists(kCertificate));
    // Becomes null when the form is deleted, so it can be tested afterwards, which the plain
    // pointer cannot.
    QPointer<FrmDiploma> alive(form);
    test::clickMiddle(form->LabOK.at(0));
    // The form is deleted later through the event queue. The test has no running event loop to do
    // that, so the pending deletions are carried out here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(platform::captionExists(kCertificate));
    // The music's device is closed: another play can open it.
    platform::BackgroundPlay other;
    EXPECT_TRUE(other.start(certificate::musicPath()));
}

TEST_F(Diploma, TheEndTimerEndsTheProgramOnItsThirdTickAlsoWithTheQuestionOpen)
{
    qputenv(certificate::kPrintPdfVariable, QFile::encodeName(pdfPath()));
    FrmDiploma *form = startWith(1);
    ASSERT_NE(form, nullptr);
    // Three ticks of 30000 ms make 90 seconds until the diploma closes by itself.
    EXPECT_EQ(form->Timer1->interval(), 30000);
    form->Timer1_Timer();
    form->Timer1_Timer();
    EXPECT_EQ(form->endTimerCount(), 2);
    EXPECT_FALSE(forms::programEnded());

    bool closed = false;
    // This runs while LabOK_Click is still waiting for the box, so the third tick falls in the
    // middle of the question. The box has to be closed before the tick returns.
    boxActions = {[form, &closed](forms::MessageBox *box) {
        form->Timer1_Timer();
        closed = !box->isVisible();
    }};
    form->LabOK_Click(1);
    EXPECT_TRUE(closed);
    // Reaching this line also shows that LabOK_Click came back and did not stay stuck in the
    // question.
    EXPECT_TRUE(forms::programEnded());
    // A box closed by the end counts as not answered with OK, so the copying that would follow is
    // skipped.
    EXPECT_FALSE(diploma::state().MessageAnswer);
    EXPECT_TRUE(form->Timer2->interval() == 0); // no copy followed
    QPointer<FrmDiploma> alive(form);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(platform::captionExists(kCertificate));
}

// The installed program.

class DiplomaProgram : public DiplomaTest {
protected:
    void SetUp() override
    {
        DiplomaTest::SetUp();
        const QString program = platform::programPath(QStringLiteral("Diploma.lge"));
        ASSERT_TRUE(QFile::copy(kDiplomaProgram, program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::copy(kDiplomaBundle, platform::programPath(QStringLiteral("Diploma.rcc"))));
        // Replaces the dummy driver set by the base fixture, so it must come after its SetUp and
        // before the program starts and inherits the environment.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(course.path() + QStringLiteral("/audio.raw")));
    }
    void TearDown() override
    {
        // A test that stopped before starting the program has no pid to signal, and one that saw
        // it end has nothing to stop.
        if (program.pid() > 0 && !program.hasExited()) {
            ::kill(pid_t(program.pid()), SIGTERM);
            // Waits for the end, so that the program no longer uses the course folder when the
            // base fixture cleans up.
            platform::waitForExit(program, kBoundMs);
        }
        qputenv("SDL_AUDIODRIVER", "dummy");
        DiplomaTest::TearDown();
    }
    void startDiploma()
    {
        // Unlike the award, the diploma needs no argument to start.
        program = platform::startProgram(platform::programPath(QStringLiteral("Diploma.lge")), {});
    }

    static constexpr int kBoundMs = 20000; // only a hung program takes this long
    // A member and not a local variable, so TearDown can stop the program even when an ASSERT has
    // left the test early.
    platform::StartedProgram program;
};

TEST_F(DiplomaProgram, ShowsTheDiplomaWithItsMusic)
{
    // The user must be stored before the start, because the program decides at once whether there
    // is a diploma to show.
    addUser(4, QStringLiteral("Ana López"), 2, true, 80);
    startDiploma();
    platform::CaptionWait wait;
    wait.boundMs = kBoundMs;
    wait.child = &program;
    EXPECT_TRUE(platform::waitUntilCaption(kCertificate, wait));
    EXPECT_FALSE(program.hasExited());
    QElapsedTimer clock;
    clock.start();
    // The music may start after the caption is up, so the trace is read repeatedly within the same
    // bound.
    while (!test::traceLines(tracePath()).contains(QStringLiteral("Plovik.wav")) && clock.elapsed() < kBoundMs)
        QThread::msleep(20);
    // Comparing the whole list also shows that the music was started once and nothing else was
    // played.
    EXPECT_EQ(test::traceLines(tracePath()), QStringList{QStringLiteral("Plovik.wav")});
}

TEST_F(DiplomaProgram, EndsAtOnceWithoutAnAdministratorAtLevel80)
{
    addUser(4, QStringLiteral("Ana López"), 2, true, 79);
    startDiploma();
    ASSERT_TRUE(platform::waitForExit(program, kBoundMs));
    // Having no diploma to show is a normal end with code 0, not a failure.
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(platform::captionExists(kCertificate));
    EXPECT_TRUE(test::traceLines(tracePath()).isEmpty());
}
