/*
 * Builds the controls that the lesson forms share and turns mouse events on them into clicks and
 * hints. The constructor gives the rows, words, header, note and hidden state labels fixed object
 * names, because shared routines find them by name; the labels themselves therefore hold the
 * current level, sentence and recording name. Mouse events arrive in eventFilter, which calls
 * virtual handlers, so a derived form can refuse or replace a click. The handlers pass speaking
 * and hints on to the shared routines. The frame built by the base class must exist first, since
 * the header takes over one of its labels.
 */
#include "lesson_form.h"

#include "form_ops.h"
#include "kldc_resources.h"
#include "requests.h"
#include "texts.h"

#include "platform/resources.h"
#include "platform/widgets/picture_reading.h"
#include "shared/forms/controls.h"

#include <QMouseEvent>
#include <QPixmap>

namespace kld::conversation {

namespace {

// Placeholder the language labels carry from construction. learnerFound compares against it, so it
// must never equal a real language name.
const QString kLanguageDesignCaption = QStringLiteral("Lang");

const QString kSentenceStyle = QStringLiteral(
    "QLabel { color: #10243e; background: rgba(255,255,255,225); border-radius: 6px; padding: 0 8px; }");
const QString kWordStyle = QStringLiteral(
    "QLabel { color: #10243e; background: white; border: 1px solid #5b6f86; border-radius: 4px; }");
const QString kLanguageStyle = QStringLiteral("QLabel { color: white; }");
const QString kHeaderStyle = QStringLiteral(
    "QLabel { color: white; background: rgba(16,36,62,150); padding: 0 4px; }");
const QString kNoteStyle = QStringLiteral(
    "QLabel { color: #10243e; background: rgba(255,250,225,230); border-radius: 6px; padding: 2px 8px; }");

// Columns in pixels. Seven boxes of 104 with gaps of 4 take 7 * 108 - 4 = 752, which fits the
// sentence width of 758; an eighth box would run past the right edge at 210 + 758 = 968.
constexpr int kRowLeft = 40;
constexpr int kSentenceLeft = 210;
constexpr int kSentenceWidth = 758;
constexpr int kWordWidth = 104;
constexpr int kWordGap = 4;

// The speaker picture in front of each row, drawn in the form's design.
QPixmap rowSpeakerPicture()
{
    // Loaded once and shared by later calls. While the resource is missing the picture stays null,
    // the rows show no picture, and the next call looks again.
    static QPixmap picture;
    const QString name = QString::fromLatin1(res::RowSpeaker);
    if (picture.isNull() && platform::hasResource(name))
        picture = platform::loadPixmapData(platform::loadResource(name));
    return picture;
}

} // namespace

LessonForm::LessonForm(const QString &name, int heightTwips, QWidget *parent)
    : ConversationForm(name, heightTwips, parent)
{
    // The base constructor has run by now, so Level1, which createHeader moves and restyles,
    // already exists.
    createLessonControls();
}

void LessonForm::createLessonControls()
{
    createHeader();
    // Slot and index differ: slot 1 holds index 5 and slot 0 holds index 1. Both rows must be made
    // before the fonts below are set, because createRow is what assigns T5 and T1.
    createRow(1, 5, kTargetRowTop);
    createRow(0, 1, kTranslationRowTop);
    // createRow gives both sentences size 15; the one in the language studied is then made larger
    // and bold.
    T5->setFont(screenFont(17, true));
    T1->setFont(screenFont(15));
    for (int slot = 0; slot < 2; ++slot) {
        Speaker[slot]->show();
        Infinitive[slot]->show();
    }
    // The translation row is shown for learners who get translations.
    Speaker[0]->hide();
    Infinitive[0]->hide();
    T1->hide();

    // Box i starts at 210 + i * 108, so the seventh spans 858 to 962. The object name carries the
    // one-based number while the array counts from 0. A box stays hidden until a form gives it a
    // word.
    for (int i = 0; i < kWords; ++i) {
        QLabel *word = screenLabel(forms::arrayName(QStringLiteral("Z"), i + 1),
                                   QRect(kSentenceLeft + i * (kWordWidth + kWordGap), kWordsTop, kWordWidth, 36),
                                   14, true);
        word->setAlignment(Qt::AlignCenter);
        word->setStyleSheet(kWordStyle);
        // Without tracking, Qt sends move events only while a button is held, and the hint would
        // not appear on hovering.
        word->setMouseTracking(true);
        word->installEventFilter(this);
        word->hide();
        Z[i] = word;
    }

    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    // Spans 40 to 968, so it ends flush with the sentence column.
    Line1->setGeometry(kRowLeft, 480, kSentenceLeft + kSentenceWidth - kRowLeft, 2);
    Line1->setStyleSheet(QStringLiteral("background: white;"));
    Line1->setAttribute(Qt::WA_StyledBackground);

    Arrow = forms::addLabel(this, QStringLiteral("Arrow"), {}, QRect(100, 492, 90, 60));
    Arrow->setScaledContents(true);
    Arrow->hide();
    LabIdiom = screenLabel(QStringLiteral("LabIdiom"), QRect(kSentenceLeft, 496, kSentenceWidth, 52), 13);
    LabIdiom->setWordWrap(true);
    LabIdiom->setStyleSheet(kNoteStyle);
    LabIdiom->hide();

    // State lives in labels so that routines can read and write it by control name. FilePrefix
    // starts with its own name as text, which PrepareSentenceParts takes as the sign that no
    // recording name has been set.
    Phase = stateLabel(QStringLiteral("Phase"), QStringLiteral("1"));
    FilePrefix = stateLabel(QStringLiteral("FilePrefix"), QStringLiteral("FilePrefix"));
    IsAdmin = stateLabel(QStringLiteral("IsAdmin"));
    SkipRewards = stateLabel(QStringLiteral("SkipRewards"));
    AltTranslation = stateLabel(QStringLiteral("AltTranslation"));
    TempTranslation = stateLabel(QStringLiteral("TempTranslation"));
}

// Builds one row at the given top. The index goes into the object names and chooses between T1 and
// T5; the slot is the row's place in the two-element arrays.
void LessonForm::createRow(int slot, int index, int top)
{
    QLabel *picture = forms::addLabel(this, forms::arrayName(QStringLiteral("Speaker"), index), {},
                                      QRect(kRowLeft, top, 46, 40));
    picture->setScaledContents(true);
    picture->setPixmap(rowSpeakerPicture());
    QLabel *language = screenLabel(forms::arrayName(QStringLiteral("Infinitive"), index),
                                   QRect(92, top + 4, 112, 32), 13, true);
    language->setText(kLanguageDesignCaption);
    language->setStyleSheet(kLanguageStyle);
    QLabel *text = screenLabel(index == 1 ? QStringLiteral("T1") : QStringLiteral("T5"),
                               QRect(kSentenceLeft, top, kSentenceWidth, 40), 15);
    text->setStyleSheet(kSentenceStyle);
    for (QLabel *control : {picture, language, text}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    Speaker[slot] = picture;
    Infinitive[slot] = language;
    (index == 1 ? T1 : T5) = text;
}

// The upper line, at 204, holds the maximum level; the lower, at 226, the active level and the
// sentence position. These labels start hidden, with English captions until setHeaderWords runs.
void LessonForm::createHeader()
{
    const auto style = [](QLabel *label) {
        label->setFont(screenFont(12, true));
        label->setStyleSheet(kHeaderStyle);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->hide();
        return label;
    };
    const auto header = [this, style](const QString &name, const QString &caption, const QRect &place) {
        return style(forms::addLabel(this, name, caption, place));
    };
    constexpr int first = 204;
    constexpr int second = first + 22;
    LabHeader[0] = header(QStringLiteral("LabHeader(1)"), QString::fromUtf8(texts::MaximumLevel.english),
                          QRect(kRowLeft, first, 150, 22));
    MaxLevel = header(QStringLiteral("MaxLevel"), {}, QRect(194, first, 36, 22));
    LabHeader[1] = header(QStringLiteral("LabHeader(2)"), QString::fromUtf8(texts::ActiveLevel.english),
                          QRect(kRowLeft, second, 150, 22));
    // Level(1) of the frame is the header's active level.
    Level1->setGeometry(194, second, 36, 22);
    style(Level1);
    LabHeader[2] = header(QStringLiteral("LabHeader(3)"), QString::fromUtf8(texts::Sentence.english),
                          QRect(250, second, 90, 22));
    // 0 stands for no sentence chosen yet; PrepareSentenceParts turns it into 1.
    SortOrder = header(QStringLiteral("SortOrder"), QStringLiteral("0"), QRect(344, second, 28, 22));
    LabHeader[3] = header(QStringLiteral("LabHeader(4)"), QString::fromUtf8(texts::Of.english),
                          QRect(376, second, 36, 22));
    MaxSortOrder = header(QStringLiteral("MaxSortOrder"), QStringLiteral("5"), QRect(416, second, 28, 22));
}

// Words and labels are paired by position, so this order must match the order in which
// createHeader fills LabHeader. It is useful once the interface language is known, after the user
// settings are read.
void LessonForm::setHeaderWords()
{
    const std::array<const Bilingual *, 4> words{&texts::MaximumLevel, &texts::ActiveLevel, &texts::Sentence,
                                                 &texts::Of};
    for (int i = 0; i < 4; ++i)
        LabHeader[i]->setText(words[i]->forInterface());
}

bool LessonForm::learnerFound() const
{
    // Tests the row with index 5, the language studied, whether or not the translation row is
    // shown.
    return Infinitive[1]->text() != kLanguageDesignCaption;
}

void LessonForm::Infinitive_Click(int index)
{
    SpeakInfinitive(this, index);
}

void LessonForm::Speaker_Click(int index)
{
    SpeakInfinitive(this, index);
}

// Goes through the virtual Infinitive_Click, so a derived form that guards that handler guards
// clicks on the sentence too.
void LessonForm::T1_Click()
{
    Infinitive_Click(1);
}

void LessonForm::T5_Click()
{
    Infinitive_Click(5);
}

void LessonForm::Z_Click(int index)
{
    QString word = Z[index - 1]->text();
    SpeakWord(this, word);
}

void LessonForm::Infinitive_MouseMove(int index)
{
    ShowHearSentenceHint(this, index);
    infinitive(index)->setCursor(speakerCursor());
}

void LessonForm::Speaker_MouseMove(int index)
{
    ShowHearSentenceHint(this, index);
    speaker(index)->setCursor(speakerCursor());
}

void LessonForm::T_MouseMove(int index)
{
    ShowHearSentenceHint(this, index);
    sentence(index)->setCursor(speakerCursor());
}

void LessonForm::Z_MouseMove(int index)
{
    ShowHearWordHint(this, index);
}

// A button release counts as the click. Handled events still return false, so the label receives
// them as well; other events and other objects go to the frame's filter.
bool LessonForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool click = event->type() == QEvent::MouseButtonRelease;
    const bool move = event->type() == QEvent::MouseMove;
    if (!click && !move)
        return ConversationForm::eventFilter(watched, event);
    for (int index : {1, 5}) {
        if (watched == infinitive(index)) {
            click ? Infinitive_Click(index) : Infinitive_MouseMove(index);
            return false;
        }
        if (watched == speaker(index)) {
            click ? Speaker_Click(index) : Speaker_MouseMove(index);
            return false;
        }
        if (watched == sentence(index)) {
            if (click)
                index == 1 ? T1_Click() : T5_Click();
            else
                T_MouseMove(index);
            return false;
        }
    }
    // The handlers take the one-based number used in the names Z(1) to Z(7), hence i + 1.
    for (int i = 0; i < kWords; ++i) {
        if (watched == Z[i]) {
            click ? Z_Click(i + 1) : Z_MouseMove(i + 1);
            return false;
        }
    }
    return ConversationForm::eventFilter(watched, event);
}

} // namespace kld::conversation
