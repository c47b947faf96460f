#include "uninstall.h"

#include "platform/resources.h"
#include "platform/widgets/published_caption.h"
#include "platform/widgets/screen.h"
#include "remover_main.h"
#include "remover_resources.h"
#include "remover_texts.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <unistd.h>

namespace kld::remover {

namespace {

constexpr QRect kFormPlace = forms::twips(0, 0, 13470, 9015);


QPixmap resourcePicture(const char *name)
{
    QPixmap picture;
    const QString resource = QString::fromLatin1(name);
    if (platform::hasResource(resource))
        picture.loadFromData(platform::loadResource(resource));
    return picture;
}

QLabel *textLabel(QWidget *form, const QString &name, const QRect &place, const QFont &font, const QColor &ink)
{
    QLabel *label = forms::addLabel(form, name, {}, place);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}

} // namespace

Uninstall::Uninstall(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Uninstall"));
    setAttribute(Qt::WA_DeleteOnClose);
    forms::registerForm(this);
    createControls();
}

void Uninstall::createControls()
{
    setFixedSize(kFormPlace.size());
    platform::centreOnScreen(this);

    FormPic = forms::addLabel(this, QStringLiteral("FormPic"), {}, rect());
    FormPic->setScaledContents(true);

    LabMain[0] = textLabel(this, QStringLiteral("LabMain(0)"), QRect(50, 140, 798, 62), forms::arial(15.75, true),
                           QColor(0x9d, 0xb3, 0xc1));

    PlanHeading = textLabel(this, QStringLiteral("PlanHeading"), QRect(60, 210, 778, 24), forms::arial(11.25, true), Qt::white);
    PlanHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PlanList = new QListWidget(this);
    PlanList->setObjectName(QStringLiteral("PlanList"));
    PlanList->setGeometry(60, 238, 778, 170);
    PlanList->setFont(forms::arial(11.25));
    PlanList->setSelectionMode(QAbstractItemView::NoSelection);
    PlanList->setFocusPolicy(Qt::NoFocus);
    PlanList->setStyleSheet(QStringLiteral(
        "QListWidget#PlanList { background: rgba(20, 36, 44, 170); color: #e8eef1; border: 1px solid #9db3c1;"
        " border-radius: 6px; padding: 4px; }"));

    // The note on a pale band, where its red reads.
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("NoteBand"));
    band->setGeometry(50, 424, 798, 74);
    band->setStyleSheet(QStringLiteral("QFrame#NoteBand { background: rgba(240, 243, 244, 230); border-radius: 10px; }"));
    LabMain[2] = textLabel(this, QStringLiteral("LabMain(2)"), band->geometry().adjusted(12, 4, -12, -4), forms::arial(15.75, true),
                           Qt::red);

    const std::array<QRect, 3> places{QRect(), QRect(60, 526, 190, 44), QRect(648, 526, 190, 44)};
    for (int i : {1, 2}) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setObjectName(forms::arrayName(QStringLiteral("cmd"), i));
        cmd[i]->setGeometry(places[i]);
        cmd[i]->setFont(forms::arial(12, true));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
}

void Uninstall::Form_Load()
{
    const bool spanish = texts::spanishInterface(state().LearnerCode);
    platform::setFormCaption(this, QStringLiteral("The Quorvin Method"));
    FormPic->setPixmap(resourcePicture(spanish ? res::BackgroundSpanish : res::Background));
    LabMain[0]->setText(texts::Instruction.in(spanish));
    LabMain[2]->setText(texts::Note.in(spanish));
    cmd[1]->setText(texts::UninstallButton.in(spanish));
    cmd[2]->setText(texts::ExitButton.in(spanish));
    PlanHeading->setText((state().Plan.keepsOthers() ? texts::ListHeadingOthersKept : texts::ListHeading).in(spanish));
    PlanList->clear();
    PlanList->addItems(texts::planList(state().Plan, spanish));
    if (QListWidgetItem *folder = PlanList->item(0)) {
        QFont bold = PlanList->font();
        bold.setBold(true);
        folder->setFont(bold);
    }
    // Enter on a form just opened must not start the removal's question.
    cmd[2]->setFocus();
}

void Uninstall::cmd_Click(int index)
{
    if (index == 2) {
        forms::endProgram();
        return;
    }
    if (index != 1)
        return;
    const forms::Step step(this, "Uninstall");
    if (!step.started())
        return;   // the question or the removal is already under way
    ConfirmUninstall();
}

void Uninstall::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmd_Click(2);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Uninstall::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: the program ends, standing in no folder of the course.
    [[maybe_unused]] const int moved = ::chdir("/");
    forms::endProgram();
    QWidget::closeEvent(event);
}

} // namespace kld::remover
