// The word turn: where the words stand, the current word's picture and sound, the pointer over the
// words, the picture and the bare form, and judging a word dropped on the picture.
//
// LabMain arms speech and selection: empty means armed (the next pointer movement over the picture
// says the word, over a word label selects it); every prompt and spoken word, a selection, a right
// drop and a level's end fill it; the pointer over the bare form empties it. A drop counts only
// while it is filled.
#include "word_drop_form.h"

#include "form_ops.h"
#include "kldwd_resources.h"
#include "picture_box.h"
#include "system.h"
#include "utilities.h"
#include "word_drag.h"
#include "word_drop_state.h"
#include "zz_timer.h"

#include "platform/form_timer.h"
#include "platform/runtime_error.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"

#include <QLabel>
#include <QMouseEvent>

namespace kld::worddrop {

using platform::RuntimeError;

namespace {

QString resourceName(const char *name)
{
    return QString::fromLatin1(name);
}

void reportFailure(const RuntimeError &e)
{
    ShowMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), 0);
}

// A play position 1 to 10, or run-time error 9.
int checkedPosition(int position)
{
    if (position < 1 || position > 10)
        throw RuntimeError(platform::err::SubscriptOutOfRange);
    return position;
}

} // namespace

void WordDrop::GetNextWord()
{
    auto &game = state();
    MoveMousePointer(this, 685, 190);
    if (labelNumber(SortOrder) == 1)
        game.MistakeCount = 0;
    Order.pick(game.Clock().second());
    // A drag still open from the last word would end on a label that holds another word by then.
    if (m_drag)
        m_drag->cancel();
    for (int i = 1; i <= 10; ++i)
        LabSource[i]->clear();
    // Every word of the level stands on one label, reshuffled for every word; a dragged label's
    // colour comes back.
    for (int i = 1; i <= 10; ++i) {
        const int position = Order.WordOrder()[i - 1];
        LabSource[i]->setText(game.EnglishStudied ? EnglishWords[position] : OtherWords[position]);
        placeWordLabel(LabSource[i]);
        applyWordColor(LabSource[i]);
    }
    RefreshWordLabels();
    if (!forms::letEventsRun(this))
        return;
    // The picture player prepares the word's picture while the pause is waited out; the picture is
    // shown after the pause, as before.
    if (const int k = labelNumber(SortOrder); k >= 1 && k <= 10)
        startPlayerPicture(PictureFiles[k]);
    if (m_system)
        m_system->PlayWave(resourceName(res::Pause15));
    try {
        SelectWord(labelNumber(SortOrder));
    } catch (const RuntimeError &e) {
        reportFailure(e);
    }
    LabInstance->setText(QString::number(Order.OrderNumber()));
    game.IdleStatus = QStringLiteral("Ready");
}

void WordDrop::SelectWord(int k)
{
    ShowTranslationLabel(false);
    const int position = checkedPosition(k);
    CurrentWord = CleanName(EnglishWords[position]);
    CurrentOtherWord = OtherWords[position];
    PicFileName->setText(PictureFiles[position]);
    PicName->setText(CurrentWord);
    SoundFileName->setText(state().LearnerCode >= 3 ? CurrentWord + QStringLiteral("_S") : CurrentWord);
    ShowAndPlay(false);
}

bool WordDrop::ShowPlayerPicture(const QString &name, const QString &tag)
{
    const auto picture = playerPicture(name);
    if (!picture)
        return false;
    Pic->setPicture(*picture);
    Pic->Tag = tag;
    // On screen now, before the prompts that follow hold the screen still.
    if (Pic->isVisible())
        Pic->repaint();
    return true;
}

void WordDrop::ShowAndPlay(bool noSound)
{
    ShowPlayerPicture(PicFileName->text(), PicFileName->text());
    Pic->show();
    if (!noSound && !forms::shouldStop(this)) {
        if (labelNumber(SortOrder) == 1)
            PlayPrompt(resourceName(res::FirstWord), resourceName(res::FirstWordSpanish));
        else
            PlayPrompt(resourceName(res::NextWord), resourceName(res::NextWordSpanish));
        SayCurrentWord();
    }
    forms::letEventsRun(this);
}

void WordDrop::SayCurrentWord()
{
    if (m_system)
        m_system->PlayWaveForeign(SoundFileName->text());
    LabMain->setText(QStringLiteral("Ready"));
}

void WordDrop::SayWordIfIdle()
{
    if (LabMain->text().isEmpty())
        SayCurrentWord();
}

// --- Dropping and pointing -----------------------------------------------------------------------

void WordDrop::Pic_DragDrop(int source)
{
    const forms::Step step(this);
    auto &game = state();
    if (idleMonitorOn()) {
        StopIdleMonitor();
        if (!forms::letEventsRun(this))
            return;
    }
    if (LabMain->text().isEmpty())
        return; // the pointer came straight from the bare form: nothing was selected
    ShowTranslationLabel(false);
    if (forms::shouldStop(this) || source < 1 || source > 10)
        return;
    const int position = labelNumber(SortOrder);
    if (position < 1 || position > 10)
        return;
    const QString expected = game.EnglishStudied ? EnglishWords[position] : OtherWords[position];
    const QString dropped = LabSource[source]->text();
    if (expected.compare(dropped, Qt::CaseInsensitive) == 0) {
        LabMain->setText(QStringLiteral("Word dropped"));
        Timer1->setTag(QStringLiteral("WordDropped"));
        Timer1->setInterval(500);
        ShowTranslationLabel(false);
        ShowNamedPic(this, resourceName(res::ThumbUp));
        game.IdleStatus = QStringLiteral("Done");
        return;
    }
    PlayPrompt(resourceName(res::Oops), resourceName(res::Oops));
    PlayPrompt(resourceName(res::Incorrect), resourceName(res::IncorrectSpanish));
    if (game.MistakeCount < 2) {
        ++game.MistakeCount; // the same word stays to be found
        return;
    }
    // The third wrong drop of the level: the level again from its first word.
    SetWordColors(false);
    game.MistakeCount = 0;
    PlayPrompt(resourceName(res::Sorry), resourceName(res::SorrySpanish));
    PlayPrompt(resourceName(res::ThreeMistakes), resourceName(res::ThreeMistakesSpanish));
    BeginLevel(false);
}

void WordDrop::LabSource_MouseMove(int index)
{
    if (index < 1 || index > 10)
        return;
    const forms::Step step(this);
    const auto &game = state();
    HoveredWord = index;
    RefreshWordLabels();
    QLabel *label = LabSource[index];
    if (label->text() == QLatin1String("Word Drop") || !LabMain->text().isEmpty())
        return;
    if (!m_speakerPointer.isNull())
        label->setCursor(QCursor(m_speakerPointer));
    LabMain->setText(QStringLiteral("Selected"));
    // The pointed word is said in the learner's own language: by its English name, with "_S" for
    // the Spanish recording of a Spanish word.
    QString name = label->text();
    if (!game.EnglishStudied) {
        for (int position = 1; position <= 10; ++position) {
            if (OtherWords[position] == label->text()) {
                name = EnglishWords[position] + QStringLiteral("_S");
                break;
            }
        }
    }
    name = CleanName(name);
    if (game.ShowTranslations && m_system)
        m_system->PlayWaveForeign(name);
}

void WordDrop::Pic_MouseMove()
{
    const forms::Step step(this);
    auto &game = state();
    if (idleMonitorOn()) {
        // Pointing at the picture starts the monitor's count; in its countdown it wakes the game.
        ZzTimer *monitor = forms::loadForm<ZzTimer>(QStringLiteral("zzTimer"), this);
        const bool visible = !forms::isUnloading(monitor) && monitor->isVisible();
        if (visible || game.IdleStatus == QLatin1String("zzTimerRunning")
            || game.IdleStatus == QLatin1String("stoptimer")) {
            game.IdleStatus = QStringLiteral("stoptimer");
            ControlIdleMonitor(QStringLiteral("stoptimer"));
        }
    }
    if (!m_speakerPointer.isNull())
        Pic->setCursor(QCursor(m_speakerPointer));
    if (!forms::letEventsRun(this))
        return;
    SayWordIfIdle();
}

void WordDrop::Form_MouseMove()
{
    if (Tag == QLatin1String("Startup") || Tag == QLatin1String("MAX LEVEL DONE")) {
        LabMain->setText(QStringLiteral("Startup")); // nothing is armed on the splash and at the end
    } else if (!LabMain->text().isEmpty()) {
        LabMain->clear();
    } else {
        RefreshWordLabels();
    }
}

void WordDrop::Form_MouseDown()
{
    if (Pic->Tag != QLatin1String("Sleeping_Pic"))
        return;
    // The learner wakes the sleeping game: the word's picture, prompt and word again.
    const forms::Step step(this);
    Pic->Tag.clear();
    state().IdleStatus = QStringLiteral("stoptimer");
    StopIdleMonitor();
    ShowAndPlay(false);
}

void WordDrop::LabTranslation_Click()
{
    const forms::Step step(this);
    SayWordIfIdle();
    LabMain->setText(QStringLiteral("Ready"));
}

void WordDrop::LabTranslation_MouseMove()
{
    QFont font = LabTranslation->font();
    font.setUnderline(true);
    LabTranslation->setFont(font);
}

// --- Mouse events --------------------------------------------------------------------------------

void WordDrop::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag->active())
        m_drag->move(event->position().toPoint());
    else
        Form_MouseMove();
}

void WordDrop::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        Form_MouseDown();
}

void WordDrop::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag->active() && m_drag->release(event->position().toPoint()))
        Pic_DragDrop(m_drag->source());
}

bool WordDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    const QPoint onForm = widget->mapTo(this, mouse->position().toPoint());

    // A word being dragged: every pointer event belongs to the drag.
    if (m_drag->active()) {
        if (type == QEvent::MouseMove)
            m_drag->move(onForm);
        else if (type == QEvent::MouseButtonRelease && m_drag->release(onForm))
            Pic_DragDrop(m_drag->source());
        return true;
    }

    for (int i = 1; i <= 10; ++i) {
        if (watched != LabSource[i])
            continue;
        if (type == QEvent::MouseMove)
            LabSource_MouseMove(i);
        else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            m_drag->press(i, onForm);
        return true;
    }
    if (watched == Pic) {
        if (type == QEvent::MouseMove)
            Pic_MouseMove();
        return true;
    }
    if (watched == LabTranslation) {
        if (type == QEvent::MouseMove)
            LabTranslation_MouseMove();
        else if (type == QEvent::MouseButtonRelease && LabTranslation->rect().contains(mouse->position().toPoint()))
            LabTranslation_Click();
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != Cmd[i])
            continue;
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && Cmd[i]->isEnabled()
            && Cmd[i]->rect().contains(mouse->position().toPoint()))
            Cmd_Click(i);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kld::worddrop
