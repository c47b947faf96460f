// What the game form shows: the splash and the game screen in the learner's colour theme, the level
// buttons, the header in the learner's language, and the word labels' places and colours.
#include "word_drop_form.h"

#include "form_ops.h"
#include "kldwd_resources.h"
#include "picture_box.h"
#include "texts.h"
#include "word_drop_state.h"

#include "platform/widgets/screen.h"
#include "shared/forms/steps.h"

#include <QLabel>

namespace kld::worddrop {

namespace {

constexpr QColor kBrightWords{0xff, 0xff, 0x00};
constexpr QColor kPaleWords{0xc0, 0xc0, 0xff};
// How much of its colour a dragged word's label keeps.
constexpr int kDimmedAlpha = 90;

} // namespace

QString WordDrop::theme() const
{
    return labelNumber(PictureColor) != 0 ? QStringLiteral("Gray") : QStringLiteral("Black");
}

void WordDrop::ShowBackdrop(int mode)
{
    ThemeName = theme();
    BackdropName = QString::fromLatin1(res::BackdropPrefix) + ThemeName;
    if (state().LearnerCode >= 3)
        BackdropName += QString::fromLatin1(res::SpanishBackdropEnding);
    if (mode != 1) {
        LoadFormBackground(this, QString::fromLatin1(res::SplashPrefix) + ThemeName);
        ShowPicture(false);
        Language->hide();
        return;
    }
    LoadFormBackground(this, BackdropName);
    ShowPicture(true);
    Language->adjustSize();
    Language->move(width() / 2 - Language->width() / 2, Language->y());
    Language->show();
    LoadLogoPicture(this, QString::fromLatin1(res::LogoPrefix) + ThemeName);
    Logo->show();
    Label2->show();
    ShowCenterLogo(this);
}

void WordDrop::ShowPicture(bool show)
{
    Pic->setVisible(show);
    Pic->clearPicture();
    ShowTranslationLabel(state().ShowTranslations);
}

void WordDrop::ShowTranslationLabel(bool show)
{
    LabTranslation->setVisible(show);
    forms::letEventsRun(this);
}

void WordDrop::SetButtonCaptions()
{
    const bool english = labelNumber(LabLangPref) < 3;
    Lab[1]->setText(texts::LevelCaption.pick(english));
    Lab[2]->setText(texts::WordCaption.pick(english));
    Lab[3]->setText(texts::OfCaption.pick(english));
    for (QLabel *label : {Lab[1], Lab[2], Lab[3]})
        label->adjustSize();
    placeWordCount();
    // The buttons show symbols; their names are their tips and what a screen reader says.
    for (int i = 0; i < 4; ++i) {
        const QString name = texts::ButtonNames[i].pick(english);
        Cmd[i]->setToolTip(name);
        Cmd[i]->setAccessibleName(name);
    }
    Label2->setText(texts::Footer.pick(english));
}

// "Word" k "of" 10 as one line around the word number's place, whatever the captions' widths in
// this font and language.
void WordDrop::placeWordCount()
{
    constexpr int gap = 6;
    Lab[2]->move(SortOrder->x() - gap - Lab[2]->width(), Lab[2]->y());
    Lab[3]->move(SortOrder->geometry().right() + 1 + gap / 2, Lab[3]->y());
    MaxSortOrder->move(Lab[3]->geometry().right() + 1 + gap, MaxSortOrder->y());
}

void WordDrop::UpdateLevelButtons(const QString &state)
{
    const auto &game = worddrop::state();
    // Next Level: once this level has been finished and a higher one exists.
    const bool offered = state == QLatin1String("ShowNextLevelButton") && HighestLevel > LoadedLevel
                         && game.LastLevelDone >= LoadedLevel;
    Cmd[2]->setEnabled(offered);
    Cmd[2]->setVisible(offered);
    forms::letEventsRun(this);
    Cmd[0]->setEnabled(LoadedLevel > 1);
    Cmd[3]->show();
}

void WordDrop::RefreshWordLabels()
{
    if (Tag != QLatin1String("Startup")) {
        for (int i = 1; i <= 10; ++i)
            LabSource[i]->setVisible(!LabSource[i]->text().isEmpty());
    }
    QFont font = LabTranslation->font();
    font.setUnderline(false);
    LabTranslation->setFont(font);
}

void WordDrop::SetWordColors(bool bright)
{
    WordColor = bright ? kBrightWords : kPaleWords;
    for (int i = 1; i <= 10; ++i)
        applyWordColor(LabSource[i]);
    forms::letEventsRun(this);
}

void WordDrop::applyWordColor(QLabel *label, bool dimmed)
{
    QColor colour = WordColor.isValid() ? WordColor : kBrightWords;
    if (dimmed)
        colour.setAlpha(kDimmedAlpha);
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A word label sized to its word, growing from its left edge, its right edge or its middle as it is
// aligned, so that the ring of words keeps its shape around the picture.
void placeWordLabel(QLabel *label)
{
    const QRect design = platform::onForm(label, label->property("design").toRect());
    const auto anchor = Qt::Alignment(label->property("anchor").toInt());
    const int width = label->text().isEmpty() ? design.width() : label->sizeHint().width();
    int left = design.left();
    if (anchor & Qt::AlignRight)
        left = design.right() + 1 - width;
    else if (anchor & Qt::AlignHCenter)
        left = design.center().x() - width / 2;
    label->setGeometry(left, design.top(), width, design.height());
}

} // namespace kld::worddrop
