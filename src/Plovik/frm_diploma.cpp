/*
 * Runs the diploma as a small cycle in one window: the left button copies, Timer2 then turns it
 * into Print, and printing turns it back into Copy. The button's caption is the state itself:
 * LabelsReset sets it, and LabOK_Click reads it to choose between copyDiploma and printDiploma.
 * Form_Load needs the shared learner code already filled in. The end timer can fire while a dialog
 * is open, so copying and printing check whether the program has ended before they go on.
 */
#include "frm_diploma.h"

#include "certificate_capture.h"
#include "certificate_clock.h"
#include "certificate_fonts.h"
#include "certificate_print.h"
#include "certificate_reader.h"
#include "diploma_layout.h"
#include "diploma_main.h"
#include "diploma_resources.h"
#include "diploma_texts.h"
#include "fitted_label.h"
#include "platform/runtime_error.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QKeyEvent>
#include <QLabel>

namespace kld::diploma {

namespace {

constexpr int kFirstTick = 200;     // Timer2's design interval: its first tick only stops it
constexpr int kCopyWait = 2000;     // the buttons stay hidden this long after a copy
const QString kWaitTag = QStringLiteral("Wait");

// Decodes as UTF-8 because the Spanish texts hold characters such as ó and ¿, which take two bytes
// each.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool spanish()
{
    return studiesSpanish(state().LearnerCode);
}

} // namespace

FrmDiploma::FrmDiploma(QWidget *parent)
    : CertificateWindow(layout::kFormTwips, parent),
      Timer2(new platform::FormTimer(this))
{
    setObjectName(QStringLiteral("FrmDiploma"));
    setWindowFlag(Qt::Tool); // not in the task bar
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Created before the other labels, so it lies beneath them. Pointer moves over it pass through
    // to the window, which then takes the underline off the buttons.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, layout::kFormPic);
    FormPic->setScaledContents(true);
    FormPic->setAttribute(Qt::WA_TransparentForMouseEvents);

    using certificate::addDataLabel;
    using certificate::certificateFont;
    Student = addDataLabel(this, QStringLiteral("Student"), certificateFont(QStringLiteral("Liffey Script SF"), 72),
                           layout::kStudent, QColor(0x1a, 0x22, 0x3c));
    Label2 = addDataLabel(this, QStringLiteral("Label2"), certificateFont(QStringLiteral("PosterBodoni BT"), 21.75),
                          layout::kDate, QColor(0x22, 0x26, 0x3a));
    Label2->setText(QStringLiteral("Date Finished"));

    const QFont buttonFont = certificateFont(QStringLiteral("Arial"), 18);
    for (const auto &[index, caption, place] : {std::tuple{0, "Done", layout::kRightButton},
                                                std::tuple{1, texts::Copy, layout::kLeftButton}}) {
        QLabel *button = makeLabelButton(index, QString::fromLatin1(caption), buttonFont, place);
        button->setStyleSheet(QStringLiteral("QLabel { color: #1c3052; background: rgba(255, 253, 246, 215);"
                                             " border: 1px solid #a07a2c; border-radius: 4px; }"));
    }

    Timer2->setInterval(0);
    connect(Timer2, &platform::FormTimer::tick, this, &FrmDiploma::Timer2_Timer);
}

bool FrmDiploma::Form_Load()
{
    // The date shown on the diploma is fixed here and does not come from the administrator's row.
    dtFinished = certificate::today();
    if (certificate::readLastUserName().isNull()) {
        certificate::endCertificateProgram();
        return false;
    }
    publishCertificateCaption();
    startEndTimer();
    startMusic();
    LoadDiplomaPicture();
    LabelsReset(0);
    // Once this is false the form may be going away, so the date and Timer2 are left alone.
    if (!forms::letEventsRun(this))
        return false;
    Label2->setText(spanish() ? GetDateNow() : certificate::englishDate(dtFinished));
    Timer2->setInterval(kFirstTick);
    return true;
}

QString FrmDiploma::GetDateNow() const
{
    return QStringLiteral("%1 de %2 de %3")
        .arg(dtFinished.day())
        .arg(QString::fromLatin1(texts::SpanishMonths[dtFinished.month() - 1]))
        .arg(dtFinished.year());
}

void FrmDiploma::LabelsReset(int PrintDip)
{
    // Any other value changes nothing, and hidden buttons stay hidden.
    if (PrintDip < 0 || PrintDip > 2)
        return;
    if (PrintDip != 2) {
        if (PrintDip == 0)
            LabCap1 = text(spanish() ? texts::Copiar : texts::Copy);
        else
            LabCap1 = text(spanish() ? texts::Imprimir : texts::Print);
        LabCap0 = text(spanish() ? texts::Cancelar : texts::Cancel);
        LabOK.at(1)->setText(LabCap1);
        LabOK.at(0)->setText(LabCap0);
    }
    for (QLabel *button : LabOK)
        button->show();
}

void FrmDiploma::LoadDiplomaPicture()
{
    const qint32 code = state().LearnerCode;
    // This split is not that of studiesSpanish: code 2 gets the English picture with Spanish date
    // and buttons, code 4 the Spanish picture with English ones.
    const QString name = QString::fromLatin1(code == 1 || code == 2 ? res::DiplomaEnglish : res::DiplomaSpanish);
    try {
        FormPic->setPixmap(certificate::loadResourcePicture(name, certificate::pixelSize(FormPic)));
    } catch (const platform::RuntimeError &e) {
        // The error ends here, so loading goes on and the form still appears, without its picture.
        ShowMBoxMessage(text(texts::ProblemLoading) + name
                        + QStringLiteral("\r\n\r\n%1  %2").arg(e.number()).arg(e.description()));
    }
}

void FrmDiploma::LabOK_Click(int index)
{
    const forms::Step step(this, "LabOK");
    if (!step.started())
        return;
    // Set again at each click, because every other message overwrites the shared text that
    // copyDiploma shows.
    state().MessageText = text(spanish() ? texts::CopyHelpSpanish : texts::CopyHelp);
    if (index == 0) {
        close(); // unloads the form: the music stops and the program ends
        return;
    }
    if (index != 1 || !forms::letEventsRun(this))
        return;
    // Ends a wait left from an earlier copy. Esc can bring Copy back within those two seconds, and
    // a late tick would then change the caption to Print during this step.
    Timer2->setInterval(0);
    const QString caption = LabOK.at(1)->text();
    if (caption == text(texts::Copy) || caption == text(texts::Copiar))
        copyDiploma();
    else if (caption == text(texts::Print) || caption == text(texts::Imprimir))
        printDiploma();
}

// Asks, then puts the diploma without its buttons on the clipboard; Print follows two seconds later.
void FrmDiploma::copyDiploma()
{
    ShowMBoxMessage(state().MessageText); // the box answers False until OK is chosen
    // The end timer can close the question while it is open, so an ended program is checked for
    // before the answer.
    if (forms::programEnded() || !state().MessageAnswer)
        return;
    // They stay hidden until Timer2's tick calls LabelsReset(1) or Esc calls LabelsReset(0).
    for (QLabel *button : LabOK)
        button->hide();
    certificate::copyToClipboard(this);
    show();
    IntWait = kCopyWait;
    Timer2->setTag(kWaitTag);
    Timer2->setInterval(IntWait);
}

// Prints the diploma's own rendering without its buttons, then goes back to Copy.
void FrmDiploma::printDiploma()
{
    for (QLabel *button : LabOK)
        button->hide();
    certificate::PrintRequest request;
    // Only Failed brings up a message; any other outcome goes back to Copy silently, as a finished
    // print does.
    if (certificate::PrintFrm(this, request) == certificate::PrintOutcome::Failed)
        ShowMBoxMessage(text(spanish() ? texts::PrintFailedSpanish : texts::PrintFailed));
    if (forms::programEnded())
        return;
    forms::letEventsRun(this);
    LabelsReset(0);
}

void FrmDiploma::Timer2_Timer()
{
    // Makes each start of the timer good for one tick. The tag tells the two uses apart: it is set
    // only by a copy, so the tick after loading changes no caption.
    Timer2->setInterval(0);
    if (Timer2->tag() == kWaitTag)
        LabelsReset(1);
}

bool FrmDiploma::buttonsShown() const
{
    // Asks whether the button itself was hidden, so the answer does not depend on the window being
    // on the screen.
    return LabOK.at(1)->isVisibleTo(this);
}

void FrmDiploma::Form_KeyDown(int key)
{
    // During the wait after a copy this shows the buttons at once, but Timer2 keeps running and
    // still changes Copy to Print.
    if (key == Qt::Key_Escape)
        LabelsReset(0);
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && buttonsShown())
        LabOK_Click(1); // not while the buttons are hidden after a copy
}

void FrmDiploma::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(event->key());
}

} // namespace kld::diploma
