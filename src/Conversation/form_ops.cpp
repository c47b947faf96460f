/*
 * Carries pictures, texts and visibility from the resources and state() into controls looked up by
 * name on the given form. The program's own pictures go through one temporary file into a label,
 * while a background can be decoded ahead on another thread and picked up later by
 * LoadFormBackground. The routines share state(), that prepared background and the record of
 * picture failures. Many of them yield to events, so other handlers can run, and change the shared
 * state, before they return.
 */
#include "form_ops.h"

#include "conversation_form.h"
#include "conversation_state.h"
#include "kldc_resources.h"
#include "kldres_names.h"
#include "conversation_mbox.h"
#include "requests.h"
#include "system.h"
#include "texts.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/picture_reading.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/pointer.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <future>
#include <optional>

namespace kld::conversation {

using platform::RuntimeError;

namespace {

// The name of the background a form's picture shows, kept on the picture: the form loads its
// background again at each sentence, mostly the one it already shows, and decoding it takes longer
// than anything else in that step.
constexpr const char *kShownBackground = "kldShownBackground";

// The one background decoded ahead (PrepareFormBackground), until LoadFormBackground takes it.
struct PreparedBackground {
    QString name;
    std::future<QImage> picture;
};

// Its future comes from std::async, so dropping or overwriting it waits until that decode has
// finished.
PreparedBackground &preparedBackground()
{
    static PreparedBackground prepared;
    return prepared;
}

// The picture decoded ahead for this name, or a null pixmap.
QPixmap takePreparedBackground(const QString &name)
{
    PreparedBackground &prepared = preparedBackground();
    // A picture prepared for another name stays where it is. After get() the future is no longer
    // valid, so a second request for the same name gets a null pixmap and goes through the file.
    if (!prepared.picture.valid() || prepared.name != name)
        return {};
    // Waits here if the decode is still running. The thread hands over a QImage and the pixmap is
    // made on the calling side, since QPixmap belongs to the GUI thread.
    return QPixmap::fromImage(prepared.picture.get());
}

// Null when the form lacks the control or when the control of that name is not a QLabel; callers
// that go on to use the result check for it.
QLabel *label(const QWidget *form, const QString &name)
{
    return qobject_cast<QLabel *>(forms::control(form, name));
}

QString arrayName(const char *name, int index)
{
    return forms::arrayName(QString::fromLatin1(name), index);
}

void setVisible(const QWidget *form, const QString &name, bool visible)
{
    if (QWidget *control = forms::control(form, name))
        control->setVisible(visible);
}

// Empty or non-numeric text gives 0, which lies outside the phases and sentence numbers tested for
// here, so it counts as "no number".
int labelNumber(const QWidget *form, const QString &name)
{
    return forms::controlValue(form, name).trimmed().toInt();
}

// The hint line shows a text in its usual type (the "last item" hint is larger).
void showHint(const QWidget *form, const QString &text, bool large = false)
{
    QLabel *hint = label(form, QStringLiteral("LabMain"));
    if (!hint)
        return;
    hint->setFont(screenFont(large ? 24 : 12, true));
    hint->setText(text);
    hint->show();
}

// An unreadable picture becomes an error instead of a blank control: the exception leaves before
// setPixmap, so the old picture stays.
QPixmap pictureFromFile(const QString &path)
{
    const QPixmap picture = platform::loadPixmap(path);
    if (picture.isNull())
        throw RuntimeError(platform::err::InvalidPicture);
    return picture;
}

QCursor cursorFrom(const char *name, const QPoint &hotSpot)
{
    QPixmap picture;
    if (platform::hasResource(QString::fromLatin1(name)))
        picture = platform::loadPixmapData(platform::loadResource(QString::fromLatin1(name)));
    if (picture.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

// Learner codes above 2 share the "_Other" backgrounds of Practice and Conversation, while Menu
// and Test have one for each code. "Practice" with code 3 gives "J_Practice_Other"; "Test" with
// code 3 and phase "2" gives "J_Test_2_3". The phase counts for Test alone.
QString backgroundNameFor(const QString &formName, long code, const QString &phase)
{
    const QString other = code > 2 ? QStringLiteral("_Other") : QString();
    if (formName == QLatin1String("Menu"))
        return QStringLiteral("J_Menu_%1").arg(code);
    if (formName == QLatin1String("Practice"))
        return QStringLiteral("J_Practice") + other;
    if (formName == QLatin1String("Test"))
        return QStringLiteral("J_Test_%1_%2").arg(phase.trimmed()).arg(code);
    if (formName == QLatin1String("Conversation"))
        return QStringLiteral("J_Listening") + other;
    return {};
}

} // namespace

// Must cover what backgroundNameFor can compose: one Menu and two Test names for each of four
// codes make 12, and codes 1 and 3 stand for the plain and "_Other" variants of the two remaining
// forms, 4 more, so 16 in all.
QStringList res::backgroundNames()
{
    QStringList names;
    for (long code = 1; code <= 4; ++code) {
        names << backgroundNameFor(QStringLiteral("Menu"), code, {});
        for (const char *phase : {"1", "2"})
            names << backgroundNameFor(QStringLiteral("Test"), code, QString::fromLatin1(phase));
    }
    for (long code : {1, 3}) {
        names << backgroundNameFor(QStringLiteral("Practice"), code, {});
        names << backgroundNameFor(QStringLiteral("Conversation"), code, {});
    }
    return names;
}

QString ownPictureFile()
{
    return platform::tempFolder() + QStringLiteral("/mytemp");
}

// An existing file is kept even if it holds another picture, so the loaders that reuse
// ownPictureFile() remove it first.
void WriteResourceToFile(const QString &name, const QString &path)
{
    if (QFile::exists(path))
        return;
    QString error;
    if (!platform::replaceFile(path, platform::loadResource(name), &error))
        throw RuntimeError(platform::err::PathNotFound, error);
}

namespace {

// The causes of picture failures already shown: the same cause again shows no second box (a full
// disk fails every picture alike).
struct PictureFailures {
    QSet<QString> shown;
    bool ending = false; // the box that ends the program is up: pictures asked meanwhile say nothing
};

// Lives for the whole run, so a cause stays silenced on later forms too, until
// forgetShownPictureFailures empties it.
PictureFailures &pictureFailures()
{
    static PictureFailures failures;
    return failures;
}

void reportPictureFailure(const QString &name, const RuntimeError &e)
{
    // The picture's name is left out of the key, so ten pictures failing with the same number and
    // description show one box.
    const QString cause = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
    if (pictureFailures().shown.contains(cause))
        return;
    // Recorded before the box opens: timers run while it is up, and a picture failing alike in the
    // meantime must find its cause listed.
    pictureFailures().shown.insert(cause);
    // The number fills both "%1" places first. Name and description then go in together, so a
    // percent sign inside the name is not taken for a place to fill.
    state().MessageText = QStringLiteral("Error %1 Loading %2\r\n\r\n%1  %3").arg(e.number()).arg(name, e.description());
    ShowMBox();
}

// No picture can come at all (the temporary folder is not the course's own, or the program's
// resource file is missing): the forms cannot be shown, so the learner is told once and the
// program ends.
void endForWantOfPictures(const QString &name, const RuntimeError &e)
{
    // Set before the box shows, so that LoadControlPicture returns at once for requests arriving
    // while it is open. If the cause was shown earlier, the program ends without a second box.
    pictureFailures().ending = true;
    reportPictureFailure(name, e);
    forms::endProgram();
}

} // namespace

void LoadControlPicture(QLabel *control, const QString &name)
{
    if (forms::programEnded() || pictureFailures().ending)
        return;
    QString refused;
    if (!platform::ensureTempFolder(&refused)) {
        endForWantOfPictures(name, RuntimeError(platform::err::PermissionDenied, refused));
        return;
    }
    const QString path = ownPictureFile();
    try {
        // Without this, WriteResourceToFile would keep the previous picture's file and the control
        // would show that picture.
        QFile::remove(path);
        WriteResourceToFile(name, path);
        if (control)
            control->setPixmap(pictureFromFile(path));
    } catch (const RuntimeError &e) {
        // An empty bundle path means no picture can be loaded at all, which ends the program;
        // otherwise this one picture failed and the form goes on. The pause below then follows as
        // it does after a success.
        if (platform::resourceBundlePath().isEmpty()) {
            endForWantOfPictures(name, e);
            return;
        }
        reportPictureFailure(name, e);
    }
    System().PlayWave(QString::fromLatin1(kldres::Pause5));
    yieldToEvents();
}

void forgetShownPictureFailures()
{
    pictureFailures() = {};
}

QString backgroundName(const QWidget *form)
{
    return backgroundNameFor(form->objectName(), state().LearningLanguage,
                             forms::controlValue(form, QStringLiteral("Phase")));
}

void PrepareFormBackground(const QWidget *form)
{
    const QString name = backgroundName(form);
    if (name.isEmpty() || !platform::hasResource(name))
        return;
    // One slot serves all forms: preparing another background replaces one not yet taken.
    PreparedBackground &prepared = preparedBackground();
    prepared.name = name;
    // The resource's bytes are loaded on the calling thread and captured by value; the worker only
    // decodes them and touches neither widgets nor state().
    prepared.picture = std::async(std::launch::async, [bytes = platform::loadResource(name)] {
        return platform::readPictureData(bytes);
    });
}

void LoadFormBackground(QWidget *form)
{
    const QString name = backgroundName(form);
    QLabel *picture = label(form, QStringLiteral("FormPic"));
    // The mark on the label is compared before any file work, so repeating the same sentence
    // background costs only a lookup.
    if (picture && picture->property(kShownBackground).toString() == name)
        return;
    const QString path = ownPictureFile();
    if (!platform::ensureTempFolder())
        return; // nothing is written or removed through a folder that is not the course's own
    try {
        QFile::remove(path);
        WriteResourceToFile(name, path);
        if (picture) {
            const QPixmap prepared = takePreparedBackground(name);
            // A null prepared picture, from another name or a decode that gave nothing, falls back
            // to the file. The mark is set only after the pixmap, so a failed load is tried again
            // next time.
            picture->setPixmap(prepared.isNull() ? pictureFromFile(path) : prepared);
            picture->setProperty(kShownBackground, name);
        }
    } catch (const RuntimeError &) {
        // The previous background stays.
    }
    // Reached after success and after failure, so the background's file does not stay behind.
    QFile::remove(path);
}

void LoadFormPicture(QWidget *form, const QString &name, const QString &target)
{
    QString path;
    if (ExtractResourceFile(name, path, QStringLiteral("Pic")) != ResourceAnswer::Written)
        return; // the control keeps its picture
    const bool background = target == QLatin1String("FormPic");
    QLabel *control = label(form, background ? QStringLiteral("FormPic") : QStringLiteral("IconImage"));
    if (!control)
        return;
    // A RuntimeError from here is not caught, unlike in LoadControlPicture, so the caller must be
    // ready for it.
    control->setPixmap(pictureFromFile(path));
    // FormPic may now show something other than its background. Clearing the mark makes the next
    // LoadFormBackground load again instead of returning early.
    control->setProperty(kShownBackground, QVariant());
    if (!background)
        control->show();
    yieldToEvents();
    System().PlayWave(QString::fromLatin1(kldres::Pause150));
}

QString noteArrowPicture(const QString &kind, long learnerCode)
{
    // The result must be a name in kldc.list: "Arrow_Lit" with code 4 becomes "Arrow_Lit_S". A
    // kind other than "LITER", an empty one included, gets the idiom arrow.
    return QString::fromLatin1(kind == QLatin1String("LITER") ? res::ArrowLit : res::ArrowIdiom)
           + (learnerCode == 2 ? QString() : QStringLiteral("_S"));
}

void ShowTranslationArrow(QWidget *form)
{
    auto &s = state();
    QLabel *note = label(form, QStringLiteral("LabIdiom"));
    QLabel *arrow = label(form, QStringLiteral("Arrow"));
    if (!note || !arrow)
        return;
    note->clear();
    const int n = labelNumber(form, QStringLiteral("SortOrder"));
    // SentenceParts is used from entry 1 to 5, so a missing or wrong number stops before indexing.
    // The note text is already cleared, but the arrow's visibility is left alone.
    if (n <= 0 || n > kSentencesPerLevel)
        return;
    const SentencePart &part = s.SentenceParts[n];
    const QString whole = s.LearningLanguage == 2 ? part.englishNote
                          : s.LearningLanguage == 4 ? part.spanishNote
                                                    : QString();
    // Five letters of kind, one separator, then the text: "IDIOM near here" gives "IDIOM" and
    // "near here", whose 9 characters are below 11, so note and arrow are hidden. Codes 1 and 3
    // have an empty note and end the same way.
    s.NoteKind = whole.left(5);
    s.NoteText = whole.mid(6);
    s.ArrowPicture = noteArrowPicture(s.NoteKind, s.LearningLanguage);
    if (!s.NoteText.isEmpty())
        note->setText(s.NoteText);
    if (s.NoteText.size() < 11) {
        // A short note shows nothing, not even the arrow of an earlier sentence.
        note->hide();
        arrow->hide();
        return;
    }
    note->show();
    LoadControlPicture(arrow, s.ArrowPicture);
    arrow->show();
    yieldToEvents();
    System().PlayWave(QString::fromLatin1(kldres::Pause150));
}

void ShowButtonHint(QWidget *form, int index)
{
    // Button 2's Tag, set by SetNextButton, tells what the form is doing, so it is read whichever
    // button the hint is for; under "BtnHelp" no button gets a hint.
    const QString role = tag(forms::control(form, arrayName("BtnRestart", 2)));
    if (role == QLatin1String("BtnHelp"))
        return;
    if (index == 2 && role == QLatin1String("AllDone")) {
        showHint(form, texts::AllDone.forInterface(), true);
        return;
    }
    if (index == 2 && role == QLatin1String("BtnListen")) {
        showHint(form, texts::ListenCarefully.forInterface());
        return;
    }
    const Bilingual *word = nullptr;
    const Bilingual *phrase = nullptr;
    switch (index) {
    case 0: word = &texts::PreviousWord; phrase = &texts::PreviousPhrase; break;
    case 1: word = &texts::CloseWord; phrase = &texts::ClosePhrase; break;
    case 2:
        if (role == QLatin1String("BtnPause")) {
            word = &texts::PauseWord;
            phrase = &texts::PausePhrase;
        } else {
            word = &texts::NextWord;
            phrase = &texts::NextPhrase;
        }
        break;
    case 3:
    case 4: word = &texts::HelpWord; phrase = &texts::HelpPhrase; break;
    default: return;
    }
    yieldToEvents();
    showHint(form, texts::ClickWord.forInterface() + word->forInterface() + QLatin1Char(' ') + phrase->forInterface());
}

void ShowHearSentenceHint(QWidget *form, int row)
{
    const auto &s = state();
    if (s.Busy)
        return;
    // Row 5 holds the language being learned, row 1 the translation. With code 2, row 5 is
    // announced as Spanish and row 1 as English; with code 4 it is the reverse. Codes 1 and 3 name
    // the interface's own language for both rows.
    const bool targetRow = row == 5;
    const Bilingual &language = spanishInterface()
                                    ? (s.LearningLanguage == 4 && targetRow ? texts::English : texts::Spanish)
                                    : (s.LearningLanguage == 2 && targetRow ? texts::Spanish : texts::English);
    showHint(form, texts::HearSentence.forInterface() + language.forInterface() + QLatin1Char('.'));
}

void ShowHearWordHint(QWidget *form, int index)
{
    if (state().Busy)
        return;
    if (QWidget *word = forms::control(form, arrayName("Z", index)))
        word->setCursor(penCursor());
    showHint(form, texts::HearWord.forInterface());
}

void ShowListenCarefully(QWidget *form)
{
    showHint(form, texts::ListenCarefully.forInterface());
    yieldToEvents();
}

// The short form switches LabHeader 3 and 4 with the two sentence counters, 4 controls; the full
// form adds LabHeader 1 and 2, the level and its maximum, 8 controls.
void ShowLevelHeaders(QWidget *form, bool visible, bool sentenceHeadersOnly)
{
    QStringList names;
    if (sentenceHeadersOnly) {
        names << arrayName("LabHeader", 3) << arrayName("LabHeader", 4);
    } else {
        for (int i = 1; i <= 4; ++i)
            names << arrayName("LabHeader", i);
        names << arrayName("Level", 1) << QStringLiteral("MaxLevel");
    }
    names << QStringLiteral("SortOrder") << QStringLiteral("MaxSortOrder");
    for (const QString &name : names)
        setVisible(form, name, visible);
    yieldToEvents();
}

void SetUpFirstSentence(QWidget *form, const QString &mode)
{
    LanguageNames names;
    if (mode == QLatin1String("$FirstSent")) {
        names = rowLanguageNames(state().LearningLanguage);
        // The level headers come up only at sentence 1 of phase 1, in the place of the icon; at
        // other sentences just the two language captions are written.
        if (labelNumber(form, QStringLiteral("Phase")) == 1 && labelNumber(form, QStringLiteral("SortOrder")) == 1) {
            HideIconImage(form);
            ShowLevelHeaders(form, true, false);
        }
    }
    // In a mode other than "$FirstSent" the names are still default-constructed, and those are
    // what both captions receive.
    forms::setControlValue(form, arrayName("Infinitive", 1), names.other);
    forms::setControlValue(form, arrayName("Infinitive", 5), names.target);
}

void ShowSentenceControls(QWidget *form, const QString &mode)
{
    if (form->objectName() == QLatin1String("Test"))
        HideIconImage(form);
    // Stays false for "Hide" and in phases other than 1, so the target row is hidden in both
    // cases. The translation row does not depend on the mode: it follows ShowTranslations even
    // under "Hide".
    bool showTarget = false;
    if (mode != QLatin1String("Hide")) {
        showTarget = labelNumber(form, QStringLiteral("Phase")) == 1;
        setVisible(form, QStringLiteral("Line1"), true);
        SetUpFirstSentence(form, QStringLiteral("$FirstSent"));
    }
    for (const QString &name : {arrayName("Speaker", 5), arrayName("Infinitive", 5), QStringLiteral("T5")})
        setVisible(form, name, showTarget);
    yieldToEvents();
    const bool translations = state().ShowTranslations;
    for (const QString &name : {arrayName("Speaker", 1), arrayName("Infinitive", 1), QStringLiteral("T1")})
        setVisible(form, name, translations);
    yieldToEvents();
}

void HideIconImage(QWidget *form)
{
    setVisible(form, QStringLiteral("IconImage"), false);
}

// Covers the seven word pairs and rows 1 and 5 with their captions and speakers, 20 controls. A
// control the form lacks is skipped.
void DisableWordControls(QWidget *form)
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << arrayName("Z", i) << arrayName("Word", i);
    names << arrayName("Infinitive", 1) << arrayName("Infinitive", 5) << QStringLiteral("T1") << QStringLiteral("T5")
          << arrayName("Speaker", 1) << arrayName("Speaker", 5);
    for (const QString &name : names) {
        if (QWidget *control = forms::control(form, name))
            control->setEnabled(false);
    }
}

void ShowErrorBox(const RuntimeError &e)
{
    platform::showSystemMessage(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()),
                                QString::fromLatin1(texts::CourseName), platform::SystemMessageIcon::Exclamation);
}

void SetNextButton(QWidget *form, const QString &role, bool withPicture)
{
    try {
        QLabel *button = label(form, arrayName("BtnRestart", 2));
        if (withPicture)
            LoadControlPicture(button, role);
        // Set after the picture has loaded. LoadControlPicture yields, so a hint asked for during
        // that load still reads the previous role.
        setTag(button, role);
        if (role == QLatin1String("BtnNext") && labelNumber(form, QStringLiteral("SortOrder")) == 1 && withPicture)
            SpeakWordList({QString::fromLatin1(kldres::Pause150)});
        const QWidget *targetSpeaker = forms::control(form, arrayName("Speaker", 5));
        // isHidden() tells whether the speaker itself was hidden, so the hint line is also turned
        // on while the form is not yet on screen.
        if (targetSpeaker && !targetSpeaker->isHidden())
            setVisible(form, QStringLiteral("LabMain"), true);
        yieldToEvents();
    } catch (const RuntimeError &e) {
        ShowErrorBox(e);
    }
}

void PointToControl(QWidget *form, int pointerCase)
{
    auto &s = state();
    System services;
    services.GetMetrics(form);
    // Each coordinate is found separately and stays empty when its control is missing. If Cmd(0)
    // exists but Lab(0) does not, case 4 moves the pointer sideways and keeps the height of the
    // last point.
    std::optional<QPointF> x;
    std::optional<QPointF> y;
    switch (pointerCase) {
    case 0:
    case 1:
    case 2:
    case 3:
        x = y = forms::screenPoint(form, arrayName("BtnRestart", pointerCase), 0.5, 0.5);
        break;
    case 4:
        x = forms::screenPoint(form, arrayName("Cmd", 0), 0.5, 0.5);
        y = forms::screenPoint(form, arrayName("Lab", 0), 0.5, 0.8);
        break;
    case 5:
        x = y = forms::screenPoint(form, arrayName("BtnRestart", 0), 0.5, 0.5);
        break;
    case 6:
        x = y = forms::screenPoint(form, {}, 0, 0);
        break;
    case 7:
        // On a form 1000 pixels wide this is 140 pixels from its left edge; the height comes from
        // the button.
        x = forms::screenPoint(form, {}, 0.14, 0);
        y = forms::screenPoint(form, arrayName("BtnRestart", 0), 0.5, 0.5);
        break;
    default:
        break;
    }
    if (x)
        s.LastPoint.setX(x->x());
    if (y)
        s.LastPoint.setY(y->y());
    // LastPoint lives in state(), so an unknown case reuses the point computed by an earlier call,
    // perhaps for another form.
    services.SetMousePointerPosition(float(s.LastPoint.x()), float(s.LastPoint.y()));
}

QCursor penCursor()
{
    // The active point is 2 pixels across and 29 down from the picture's top-left corner, so a
    // redrawn picture needs its point there too.
    return cursorFrom(res::PenIcon, QPoint(2, 29));
}

QCursor speakerCursor()
{
    return cursorFrom(res::SpeakerIcon, QPoint(16, 16));
}

} // namespace kld::conversation
