/*
 * Shows the accent help one picture at a time in a frameless window whose buttons are plain
 * labels. Each button's mouse events pass through eventFilter, which hands a completed click to
 * the Next or Done handler. Page is the single record of where the reader is; the picture, the
 * page number and the visibility of the two arrows are set again from it after each turn. The Done
 * button, Esc and a window close all end in BtnDone_Click.
 */
#include "diacriticals.h"

#include "kld_resources.h"
#include "learner_code.h"
#include "pictures.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "shared/forms/window_close.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace kld {

using forms::twips;

Diacriticals::Diacriticals(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Diacriticals"));
    platform::setFormCaption(this, QStringLiteral("KLD"));
    forms::registerForm(this);
    forms::leaveOnWindowClose(this, [this] { BtnDone_Click(); });
    setFixedSize(twips(0, 0, 15120, 10095).size());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    platform::centreOnScreen(this);

    // Created first, so the labels added later lie above it; rect() already has the fixed size set
    // above, so the picture fills the form.
    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);
    LabPageNo = forms::addLabel(this, QStringLiteral("LabPageNo"), QStringLiteral("1"), twips(7253, 9000, 615, 495));
    QFont rounded(QStringLiteral("Liberation Sans"));
    rounded.setPixelSize(24);   // 18 points
    rounded.setBold(true);
    LabPageNo->setFont(rounded);
    LabPageNo->setAlignment(Qt::AlignCenter);
    QPalette number = LabPageNo->palette();
    number.setColor(QPalette::WindowText, QColor(0x5C, 0x78, 0x85));
    LabPageNo->setPalette(number);
    // The indexes match those BtnNext_Click takes; slot 0 of the array stays null and must not be
    // used.
    BtnNext[1] = forms::addLabel(this, QStringLiteral("BtnNext(1)"), {}, twips(6360, 8730, 885, 885));
    BtnNext[2] = forms::addLabel(this, QStringLiteral("BtnNext(2)"), {}, twips(7890, 8730, 885, 885));
    BtnDone = forms::addLabel(this, QStringLiteral("BtnDone"), {}, twips(13680, 8730, 885, 885));
    for (QLabel *button : {BtnNext[1], BtnNext[2], BtnDone}) {
        button->setScaledContents(true);
        button->setCursor(Qt::PointingHandCursor);
        button->installEventFilter(this);
    }
    // Must stay last: it puts pictures into the labels created above.
    Form_Load();
}

void Diacriticals::Form_Load()
{
    LoadPicToControl(BtnNext[1], QString::fromUtf8(res::PreviousButton));
    LoadPicToControl(BtnNext[2], QString::fromUtf8(res::NextButton));
    LoadPicToControl(BtnDone, QString::fromUtf8(res::CloseButton));
    Page = 1;
    ShowDiacriticsPage();
    BtnNext[1]->hide();
    show();
    raise();
    activateWindow();
}

void Diacriticals::ShowDiacriticsPage()
{
    LoadControlPicture(this, res::diacriticsPage(Page, IsEnglishInterface()), QStringLiteral("FormPic"));
}

void Diacriticals::BtnNext_Click(int index)
{
    // Page stays within 1 to kLastPage even if a handler is called at the edge. From page 3, index
    // 2 gives 4: Next hides and Previous stays. Index 2 again leaves 4 and only redraws the page.
    if (index == 1 && Page > 1)
        --Page;
    else if (index == 2 && Page < kLastPage)
        ++Page;
    LabPageNo->setText(QString::number(Page));
    BtnNext[1]->setVisible(Page > 1);
    BtnNext[2]->setVisible(Page < kLastPage);
    ShowDiacriticsPage();
}

void Diacriticals::BtnDone_Click()
{
    // The drill is brought back only if it is still loaded; unloading comes last, so this method
    // does not touch the form afterwards.
    if (QWidget *drill = forms::loadedForm(QStringLiteral("S1")))
        drill->show();
    forms::unloadForm(this);
}

bool Diacriticals::Form_KeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    BtnDone_Click();
    return true;
}

void Diacriticals::keyPressEvent(QKeyEvent *event)
{
    if (!Form_KeyPress(event->key()))
        QWidget::keyPressEvent(event);
}

bool Diacriticals::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    auto *button = static_cast<QWidget *>(watched);
    // A click counts on release, with the left button and the pointer still inside, so dragging
    // off a button cancels it. Other releases are swallowed here.
    if (mouse->button() != Qt::LeftButton || !button->rect().contains(mouse->position().toPoint()))
        return true;
    const forms::Step step(this);
    if (watched == BtnNext[1])
        BtnNext_Click(1);
    else if (watched == BtnNext[2])
        BtnNext_Click(2);
    else if (watched == BtnDone)
        BtnDone_Click();
    return true;
}

} // namespace kld
