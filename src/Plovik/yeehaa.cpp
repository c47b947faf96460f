/*
 * Builds the award window, fills it for the last learner, animates a row of ornaments and prints
 * the award on request. The constructor lays out the labels and leaves the animation timer at 0;
 * Form_Load must follow to fill in name, language and date and to start the timers. Timer2_Timer
 * steps through the animation using m_position and m_rightToLeft, and printAward halts it through
 * the same timer. After each wait that lets events run, the print path checks whether the program
 * has ended before touching the window again.
 */
#include "yeehaa.h"

#include "award_layout.h"
#include "award_main.h"
#include "award_texts.h"
#include "certificate_clock.h"
#include "certificate_fonts.h"
#include "certificate_print.h"
#include "certificate_reader.h"
#include "fitted_label.h"
#include "platform/runtime_error.h"
#include "plovik_resources.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "show_message.h"

#include <QCoreApplication>
#include <QLabel>

namespace kld::award {

namespace {

// A picture the award lacks leaves its place empty.
QPixmap resourcePicture(const char *name, const QSize &shownSize = {})
{
    // Only platform::RuntimeError is turned into an empty picture; any other exception passes on
    // to the caller.
    try {
        return certificate::loadResourcePicture(QString::fromLatin1(name), shownSize);
    } catch (const platform::RuntimeError &) {
        return {};
    }
}

} // namespace

Yeehaa::Yeehaa(QWidget *parent)
    : CertificateWindow(layout::kFormTwips, parent),
      Timer2(new platform::FormTimer(this))
{
    setObjectName(QStringLiteral("Yeehaa"));
    using certificate::addDataLabel;
    using certificate::certificateFont;
    setBackground(resourcePicture(res::AwardPicture, certificate::pixelSize(this)));

    const QColor ink(0x2e, 0x20, 0x0c);
    Student = addDataLabel(this, QStringLiteral("Student"), certificateFont(QStringLiteral("Kunstler Script"), 48, true),
                           layout::kStudent, ink);
    Lab2 = addDataLabel(this, forms::arrayName(QStringLiteral("Lab2"), 1),
                        certificateFont(QStringLiteral("Script MT Bold"), 18, true), layout::kAwardText,
                        QColor(0x6e, 0x16, 0x22));
    Lab2->setText(QStringLiteral("Excellence"));
    Label1 = addDataLabel(this, QStringLiteral("Label1"), certificateFont(QStringLiteral("Elephant"), 24),
                          layout::kCourse, ink);
    Label1->setText(QString::fromUtf8(texts::CourseName));
    Label2 = addDataLabel(this, QStringLiteral("Label2"), certificateFont(QStringLiteral("Elephant"), 24),
                          layout::kDate, ink);

    // The ornaments are shown at first: the first pass of the animation changes nothing.
    const QPixmap ornament = resourcePicture(
        res::Ornament, QSize(layout::kOrnamentSize, layout::kOrnamentSize) * devicePixelRatioF());
    for (int i = 0; i < int(Lab1.size()); ++i) {
        QLabel *image = forms::addLabel(this, forms::arrayName(QStringLiteral("Lab1"), i), {},
                                        QRect(layout::kOrnaments.at(i),
                                              QSize(layout::kOrnamentSize, layout::kOrnamentSize)));
        image->setPixmap(ornament);
        // The picture is requested in device pixels, twice the label's width and height at a ratio
        // of 2, so the label has to scale it to its own size.
        image->setScaledContents(true);
        // Clicks on an ornament go through to the window beneath it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        Lab1.at(i) = image;
    }

    const QFont buttonFont = certificateFont(QStringLiteral("Arial"), 12, true);
    // These indexes are the ones LabOK_Click tells apart: 0 for Done, 1 for Print.
    for (const auto &[index, text, place] : {std::tuple{0, texts::Done, layout::kDoneButton},
                                             std::tuple{1, texts::Print, layout::kPrintButton}}) {
        QLabel *button = makeLabelButton(index, QString::fromLatin1(text), buttonFont, place);
        button->setStyleSheet(QStringLiteral("QLabel { color: #3e2c12; background: rgba(250, 243, 222, 200);"
                                             " border: 1px solid #a07a2c; border-radius: 4px; }"));
    }

    // Keeps the animation still until Form_Load sets a real interval.
    Timer2->setInterval(0);
    connect(Timer2, &platform::FormTimer::tick, this, &Yeehaa::Timer2_Timer);
}

bool Yeehaa::Form_Load()
{
    // Tested before the caption is published, since the main program takes the caption as a sign
    // that the award is coming.
    if (certificate::readLastUserName().isNull()) {
        certificate::endCertificateProgram();
        return false;
    }
    // The main program waits for this caption: it appears only for an award that will be shown.
    publishCertificateCaption();
    Student->setText(certificate::readLastUserName().value);
    startMusic();

    // Codes 1 and 4 give English, 2 and 3 Spanish; any other value leaves LanguageWord as it was,
    // and the award text below uses that.
    const auto code = certificate::readUserNumber(QStringLiteral("LearningLanguage"), Student->text());
    if (code.value == 1 || code.value == 4)
        state().LanguageWord = QString::fromLatin1(texts::English);
    else if (code.value == 2 || code.value == 3)
        state().LanguageWord = QString::fromLatin1(texts::Spanish);
    Lab2->setText(QStringLiteral("Excellence\r\nIn\r\n") + state().LanguageWord);
    Label2->setText(certificate::englishDate(certificate::today()));

    startEndTimer();
    Timer2->setInterval(200);
    return true;
}

// Each tick of the end timer brings the award back to the front; the count is not needed for that.
void Yeehaa::endTimerTick(int)
{
    show();
    raise();
    activateWindow();
}

void Yeehaa::hideOrnaments()
{
    for (QLabel *image : Lab1)
        image->hide();
}

// Fills the row of ornaments one every 100 ms, keeps it 400 ms, empties it, fills it from the other
// side, and so on.
void Yeehaa::Timer2_Timer()
{
    // m_position is the number of ornaments passed so far: ticks at 0 to 4 show that ornament and
    // move on. At 5 the row is full, and the next tick clears it and turns round with m_position
    // still 5.
    if (!m_rightToLeft && m_position < 5) {
        Lab1.at(m_position)->show();
        ++m_position;
        Timer2->setInterval(m_position == 5 ? 400 : 100);
    } else if (!m_rightToLeft) {
        hideOrnaments();
        m_rightToLeft = true;
        Timer2->setInterval(100);
    } else if (m_position > 0) {
        // Counts down before showing, because 5 is one past the last index: the way back shows 4,
        // 3, 2, 1, 0.
        --m_position;
        Lab1.at(m_position)->show();
        Timer2->setInterval(m_position == 0 ? 400 : 100);
    } else {
        // No interval is set here, so the 400 ms chosen for the full row also passes before the
        // first ornament of the next round.
        hideOrnaments();
        m_position = 0;
        m_rightToLeft = false;
    }
}

void Yeehaa::LabOK_Click(int index)
{
    if (index == 0)
        close(); // unloads the form: the music stops and the program ends
    else if (index == 1)
        printAward();
}

void Yeehaa::printAward()
{
    // The message box runs its own event loop, in which further ticks would bring ornaments back
    // while the question is open.
    Timer2->setInterval(0);
    hideOrnaments();
    const bool yes = ShowMessage(QString::fromLatin1(texts::PrintQuestion), 36);
    // ShowMessage also answers false when the program ended, so this must be told apart from No
    // before the timer is started again.
    if (forms::programEnded())
        return;
    if (!yes) {
        // The position is kept but the ornaments were hidden: stopped at 3 on the way right, the
        // row goes on with ornaments 3 and 4 only, and is full again on the way back.
        Timer2->setInterval(400); // the animation goes on from where it stopped
        return;
    }
    Timer2->setInterval(0);
    hideOrnaments();
    // Lets the window handle the pending changes before the buttons go too.
    QCoreApplication::processEvents();
    Lab2->setVisible(true);
    for (QLabel *button : LabOK)
        button->hide();
    // The hidden buttons must be off the window before it is printed. Handling events can also end
    // the program, hence the check that follows.
    QCoreApplication::processEvents();
    if (forms::programEnded())
        return;

    certificate::PrintRequest request;
    request.copyToClipboard = true;
    request.askPrinter = true;
    const certificate::PrintOutcome outcome = certificate::PrintFrm(this, request);
    // Once the program has ended the buttons are left alone; every other outcome brings them back,
    // before any failure message appears.
    if (outcome == certificate::PrintOutcome::Ended || forms::programEnded())
        return;
    for (QLabel *button : LabOK)
        button->show();
    if (outcome == certificate::PrintOutcome::Cancelled)
        Timer2->setInterval(400); // as after No
    else if (outcome == certificate::PrintOutcome::Failed)
        ShowMessage(QString::fromLatin1(texts::PrintFailed), 16);
    // After a print the ornaments stay hidden and still until a later No.
}

} // namespace kld::award
