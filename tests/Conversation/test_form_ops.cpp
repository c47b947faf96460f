// The forms' shared routines: backgrounds and pictures, the translation's note and its arrow, the
// bilingual hints, the rows and the header.
#include "conversation_fixture.h"

#include "conversation_state.h"
#include "form_ops.h"
#include "kldc_resources.h"
#include "level_text.h"

#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"

#include "shared/forms/loaded_forms.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kld;
using namespace kld::conversation;
using test::LessonUnderTest;

namespace {

// Checks the routines the lesson forms share by calling them on a bare LessonUnderTest and then
// reading its labels, the shared state(), the traced pauses and the recorded boxes. Where the
// learner code matters, a test puts it into state(), because the routines read it from there and
// not from the form. Pictures are compared pixel by pixel with the resource of the expected name,
// both sides brought to RGB32. The trace grows through a whole test, so a later expectation
// repeats the earlier entries unless the trace file is removed in between.
QImage resourceImage(const QString &name)
{
    return QImage::fromData(platform::loadResource(name));
}

// QImage takes images of different pixel formats as unequal, so everything compared is converted
// to one format first. A label without a picture gives a null image.
QImage shown(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Used both ways: to prove that a picture is there, and to prove that another one has taken its
// place.
bool showsPicture(const QLabel *label, const char *name)
{
    return shown(label) == resourceImage(QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
}

class FormOpsTest : public test::ConversationTest {
protected:
    void SetUp() override
    {
        ConversationTest::SetUp();
        // Comes after the base set-up. The tests below expect pauses such as $5MS and $150MS in
        // the trace, and pictures written by KLDRES.
        installResourceProgram();
    }
};

// The name is built in a different way for each form. Menu adds the learner code (3 gives
// J_Menu_3), Test adds the phase and then the code (phase 2, code 4 gives J_Test_2_4), while
// Practice and Conversation add only _Other for the codes 3 and 4 tried here. The Conversation
// form's picture is named Listening.
TEST_F(FormOpsTest, TheBackgroundFollowsTheFormTheLearnerCodeAndThePhase)
{
    const struct {
        const char *form;
        long code;
        const char *phase;
        const char *picture;
    } cases[] = {{"Menu", 3, "1", "J_Menu_3"},
                 {"Practice", 4, "1", "J_Practice_Other"},
                 {"Practice", 2, "1", "J_Practice"},
                 {"Test", 4, "2", "J_Test_2_4"},
                 {"Test", 1, "1", "J_Test_1_1"},
                 {"Conversation", 3, "1", "J_Listening_Other"},
                 {"Conversation", 1, "1", "J_Listening"}};
    for (const auto &c : cases) {
        state().LearningLanguage = c.code;
        LessonUnderTest form(QString::fromLatin1(c.form), 10005);
        form.Phase->setText(QString::fromLatin1(c.phase));
        EXPECT_EQ(backgroundName(&form), QString::fromLatin1(c.picture));
        LoadFormBackground(&form);
        EXPECT_EQ(shown(form.FormPic), resourceImage(QString::fromLatin1(c.picture)).convertToFormat(QImage::Format_RGB32))
            << c.picture;
        // A background goes straight from the resource to the label. The program's own picture
        // file, which button pictures pass through, must not appear.
        EXPECT_FALSE(QFile::exists(ownPictureFile()));
    }
    // A form without a background keeps the one it has.
    LessonUnderTest other(QStringLiteral("Other"));
    // The blank 4 by 4 picture is a marker. Its pixels are not initialised, so the check below
    // compares the size and not the contents.
    other.FormPic->setPixmap(QPixmap(4, 4));
    LoadFormBackground(&other);
    EXPECT_EQ(other.FormPic->pixmap().size(), QSize(4, 4));
    // Covers all the loads above: neither the seven backgrounds nor the form without one may leave
    // a pause in the trace.
    EXPECT_TRUE(traced().isEmpty()) << "a background plays nothing";
}

// The background is decoded again only when the form shows another picture than the one it names
// (the phase changed it, or a picture of KLDRES took its place); one decoded ahead is taken only for
// the picture it was decoded for.
TEST_F(FormOpsTest, TheBackgroundIsDecodedAgainOnlyWhenAnotherPictureShows)
{
    state().LearningLanguage = 1;
    LessonUnderTest form(QStringLiteral("Test"), 10005);
    form.Phase->setText(QStringLiteral("1"));
    // Decodes ahead for phase 1. The first load can take that picture, and the second finds the
    // form already showing it.
    PrepareFormBackground(&form);
    LoadFormBackground(&form);
    LoadFormBackground(&form);
    EXPECT_TRUE(showsPicture(form.FormPic, "J_Test_1_1"));
    EXPECT_FALSE(QFile::exists(ownPictureFile()));

    // The phase is still 1 here, so J_Test_1_1 is the picture decoded ahead. The phase then moves
    // to 2 before the load, which must pass over the prepared picture and show J_Test_2_1.
    PrepareFormBackground(&form);
    form.Phase->setText(QStringLiteral("2"));
    LoadFormBackground(&form);
    EXPECT_TRUE(showsPicture(form.FormPic, "J_Test_2_1"));

    // Naming FormPic as the target puts a KLDRES picture over the background. Phase and code stay
    // the same, so comparing background names alone would not show that the label needs its
    // picture back.
    LoadFormPicture(&form, QStringLiteral("ThumbUp_Small"), QStringLiteral("FormPic"));
    EXPECT_FALSE(showsPicture(form.FormPic, "J_Test_2_1"));
    LoadFormBackground(&form);
    EXPECT_TRUE(showsPicture(form.FormPic, "J_Test_2_1"));
}

TEST_F(FormOpsTest, AButtonPictureComesThroughTheProgramsOwnFileThenAPause)
{
    LessonUnderTest form;
    LoadControlPicture(form.BtnRestart[2], QStringLiteral("BtnNext"));
    EXPECT_EQ(shown(form.BtnRestart[2]), resourceImage(QStringLiteral("BtnNext")).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(QFile::exists(ownPictureFile()));
    // One pause for one picture; the whole list is compared, so a second pause would fail the
    // test.
    EXPECT_EQ(traced(), QStringList{QStringLiteral("$5MS")});

    // A name without a resource gives error 326 in one box, and the button keeps the picture it
    // had.
    LoadControlPicture(form.BtnRestart[2], QStringLiteral("NoSuchPicture"));
    // An assertion and not an expectation, because first() on an empty list would crash the test
    // run.
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(shownBoxes().first().startsWith(QStringLiteral("Error 326 Loading NoSuchPicture\r\n\r\n326  ")));
    EXPECT_EQ(shown(form.BtnRestart[2]), resourceImage(QStringLiteral("BtnNext")).convertToFormat(QImage::Format_RGB32));
}

// The same missing picture asked again shows no second box; another missing picture shows its own.
TEST_F(FormOpsTest, APictureThatFailsForTheSameCauseShowsOneBox)
{
    LessonUnderTest form;
    // The order matters. The first name fails twice in a row and then once more after the other
    // name has failed, and still there are only two boxes. The routine must therefore remember
    // more than the latest failure.
    for (const char *name : {"NoSuchPicture", "NoSuchPicture", "NoOtherPicture", "NoSuchPicture"})
        LoadControlPicture(form.BtnRestart[2], QString::fromLatin1(name));
    ASSERT_EQ(shownBoxes().size(), 2);
    EXPECT_TRUE(shownBoxes()[0].contains(QStringLiteral("Loading NoSuchPicture")));
    EXPECT_TRUE(shownBoxes()[1].contains(QStringLiteral("Loading NoOtherPicture")));
    EXPECT_FALSE(forms::programEnded()) << "a missing picture leaves the lesson going";
}

// A temporary folder that is a link elsewhere: nothing there is removed or written, one box tells
// why (its own picture never passes through the refused folder) and the program ends.
TEST_F(FormOpsTest, ARefusedTemporaryFolderShowsOneBoxAndEndsTheProgram)
{
    QTemporaryDir elsewhere;
    const QString theirs = linkTempFolderTo(elsewhere.path(), QStringLiteral("mytemp"));
    // An empty path means there is no file behind the link to watch, and the checks below would
    // prove nothing.
    ASSERT_FALSE(theirs.isEmpty());

    LessonUnderTest form;
    LoadControlPicture(form.BtnRestart[2], QStringLiteral("BtnNext"));
    LoadControlPicture(form.BtnRestart[2], QStringLiteral("BtnPause"));
    // Two pictures are asked for but one box appears, and it names BtnNext, the first of them. The
    // second request must stay silent.
    ASSERT_EQ(shownBoxes().size(), 1);
    EXPECT_TRUE(shownBoxes().first().startsWith(QStringLiteral("Error 70 Loading BtnNext")));
    EXPECT_TRUE(shownBoxes().first().contains(QStringLiteral("a link"))) << shownBoxes().first().toStdString();
    EXPECT_TRUE(forms::programEnded());
    EXPECT_TRUE(QFile::exists(theirs));
    // Together with the check above this covers both directions: the file that was there is not
    // removed, and no picture file is written beside it.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("mytemp")});

    // The background neither removes nor writes there.
    forms::resetProgramEnded();
    // The ended flag has been cleared, so the background is loaded as in a running program and not
    // as after the end.
    LoadFormBackground(&form);
    EXPECT_TRUE(QFile::exists(theirs));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("mytemp")});
}

TEST_F(FormOpsTest, APictureOfKldresIsLoadedOnlyWhenItWasWritten)
{
    LessonUnderTest form;
    // With an empty control name the picture goes to IconImage, which is also made visible.
    LoadFormPicture(&form, QStringLiteral("ThumbUp_Small"), {});
    EXPECT_FALSE(form.IconImage->isHidden());
    EXPECT_FALSE(form.IconImage->pixmap().isNull());
    EXPECT_EQ(traced(), QStringList{QStringLiteral("$150MS")});

    // Hidden again so that the check below can tell whether a failed load shows it.
    form.IconImage->hide();
    // The missing picture is tried with both kinds of target, a named control and the default
    // icon. Neither may change.
    LoadFormPicture(&form, QStringLiteral("NoSuchPicture"), QStringLiteral("FormPic"));
    LoadFormPicture(&form, QStringLiteral("NoSuchPicture"), {});
    EXPECT_TRUE(form.IconImage->isHidden());
    EXPECT_TRUE(form.FormPic->pixmap().isNull());
    // Still the single pause of the picture that loaded: a picture that was not written adds none.
    EXPECT_EQ(traced(), QStringList{QStringLiteral("$150MS")});
}

// A level whose sentence 1 has an English-side and a Spanish-side note of the given text lengths.
void setNotes(int englishLength, int spanishLength)
{
    auto &parts = state().SentenceParts[1];
    // The first word is the note's kind and is split off before the text is measured. With a
    // length of 11 the stored note has 17 characters, of which 11 count. The letters e and s tell
    // which side's note was shown.
    parts.englishNote = QStringLiteral("LITER ") + QString(englishLength, QLatin1Char('e'));
    parts.spanishNote = QStringLiteral("LITER ") + QString(spanishLength, QLatin1Char('s'));
}

// Code 2 takes the English-side note and code 4 the Spanish-side one, whose arrow ends in _S. The
// limit is tested on both sides: 11 characters show, 10 do not. In the rows with 10 the other side
// has 30, which proves that a long note on the wrong side is not used instead.
TEST_F(FormOpsTest, TheNoteShowsForCodesTwoAndFourWhenItHasElevenCharacters)
{
    const struct {
        long code;
        int englishLength;
        int spanishLength;
        const char *note;   // empty: nothing shown
        const char *arrow;
    } cases[] = {{1, 11, 11, "", ""},
                 {3, 11, 11, "", ""},
                 {2, 11, 30, "eeeeeeeeeee", "Arrow_Lit"},
                 {4, 30, 11, "sssssssssss", "Arrow_Lit_S"},
                 {2, 10, 30, "", ""},
                 {4, 30, 10, "", ""}};
    for (const auto &c : cases) {
        // Each case expects exactly its own pauses, so the trace of the case before must go.
        QFile::remove(work.filePath(QStringLiteral("trace.txt")));
        state().LearningLanguage = c.code;
        setNotes(c.englishLength, c.spanishLength);
        LessonUnderTest form;
        // SortOrder picks the sentence whose notes are read; 1 is the entry that setNotes filled.
        form.SortOrder->setText(QStringLiteral("1"));
        ShowTranslationArrow(&form);
        const bool shows = *c.note != '\0';
        // isHidden tells the control's own state, so the answer holds even while the form itself
        // is not on screen.
        EXPECT_EQ(!form.LabIdiom->isHidden(), shows) << c.code << " " << c.englishLength;
        EXPECT_EQ(!form.Arrow->isHidden(), shows) << c.code << " " << c.englishLength;
        if (!shows) {
            EXPECT_TRUE(traced().isEmpty());
            // The table has no text or arrow for a note that does not show, so there is nothing
            // further to compare.
            continue;
        }
        EXPECT_EQ(form.LabIdiom->text(), QString::fromLatin1(c.note));
        EXPECT_EQ(state().ArrowPicture, QString::fromLatin1(c.arrow));
        EXPECT_EQ(shown(form.Arrow), resourceImage(QString::fromLatin1(c.arrow)).convertToFormat(QImage::Format_RGB32));
        // The short pause comes first, as for any picture loaded into a control, then the longer
        // one.
        EXPECT_EQ(traced(), (QStringList{QStringLiteral("$5MS"), QStringLiteral("$150MS")}));
    }
}

// The note's first word, IDIOM, becomes NoteKind and chooses the arrow, and code 4 adds the _S.
// The label gets only what follows that word.
TEST_F(FormOpsTest, AnIdiomGetsTheIdiomArrowOfItsSide)
{
    state().LearningLanguage = 4;
    state().SentenceParts[1].spanishNote = QStringLiteral("IDIOM Estar en las nubes.");
    LessonUnderTest form;
    form.SortOrder->setText(QStringLiteral("1"));
    ShowTranslationArrow(&form);
    EXPECT_EQ(state().NoteKind, QStringLiteral("IDIOM"));
    EXPECT_EQ(state().ArrowPicture, QStringLiteral("Arrow_Idiom_S"));
    EXPECT_EQ(form.LabIdiom->text(), QStringLiteral("Estar en las nubes."));
}

// Codes 1 and 2 get their hints in English, 3 and 4 in Spanish. Only button 2 depends on its role:
// BtnPause, BtnListen and AllDone have their own texts, while an empty role reads as for BtnNext.
TEST_F(FormOpsTest, ButtonHintsTable)
{
    const struct {
        long code;
        int index;
        const char *role; // button 2's Tag
        const char *hint;
        bool large;
    } cases[] = {
        {1, 0, "", " Click PREVIOUS to return to previous sentence", false},
        {3, 0, "", " Da un clic a PREVIO para volver a la oración previa", false},
        {2, 1, "", " Click CLOSE to return to previous menu", false},
        {4, 1, "", " Da un clic a CIERRA para regresar al menú previo", false},
        {1, 2, "BtnPause", " Click PAUSE or press ENTER or SPACE BAR to stop", false},
        {3, 2, "BtnPause", " Da un clic a PAUSA o oprime ENTER o ESPACIO para pausar", false},
        {1, 2, "BtnNext",
         " Click NEXT or press ENTER or SPACE BAR to continue\r\nClick on a speaker to repeat the sentence\r\n"
         "Click on a word to hear its pronunciation",
         false},
        {4, 2, "",
         " Da un clic a SIGUE o oprime ENTER o ESPACIO para continuar\r\nDa un clic a un altavoz para repetir la "
         "oración\r\nDa un clic a una palabra para oír su pronunciación",
         false},
        {2, 3, "", " Click HELP to hear tips on using this section", false},
        {3, 3, "", " Da un clic a AYUDA para información sobre esta sección", false},
        {1, 2, "AllDone", "This was the last item!", true},
        {4, 2, "AllDone", "¡Esta fue la última oración!", true},
        {2, 2, "BtnListen", "Listen carefully!", false},
        {3, 2, "BtnListen", "¡Escucha atentamente!", false},
    };
    for (const auto &c : cases) {
        state().LearningLanguage = c.code;
        LessonUnderTest form;
        // The role has to be set before the hint is asked for, since the hint of button 2 is
        // chosen by this Tag.
        setTag(form.BtnRestart[2], QString::fromLatin1(c.role));
        ShowButtonHint(&form, c.index);
        EXPECT_EQ(form.LabMain->text(), QString::fromUtf8(c.hint)) << c.code << " " << c.index << " " << c.role;
        EXPECT_FALSE(form.LabMain->isHidden());
        // Only the AllDone text is large, 24 points against 12. A fresh form in each round keeps a
        // large font from carrying over.
        EXPECT_EQ(form.LabMain->font().pointSizeF(), c.large ? 24 : 12) << c.hint;
        EXPECT_EQ(form.LabMain->font().bold(), true);
    }
}

TEST_F(FormOpsTest, NoButtonHintWhileTheHelpIsHeardOrForAnotherIndex)
{
    state().LearningLanguage = 1;
    LessonUnderTest form;
    for (int index : {0, 1, 2, 3}) {
        // The help role sits on button 2 but silences the hints of all four buttons.
        setTag(form.BtnRestart[2], QStringLiteral("BtnHelp"));
        ShowButtonHint(&form, index);
        EXPECT_TRUE(form.LabMain->text().isEmpty());
    }
    // With the help role removed, only the index 5 can be the reason why no hint appears.
    setTag(form.BtnRestart[2], {});
    ShowButtonHint(&form, 5);
    EXPECT_TRUE(form.LabMain->isHidden());
}

// Row 5 is the language being learned and row 1 the other one. For code 4, who studies English,
// row 5 speaks of inglés and row 1 of español; for code 2 it is the reverse, told in English.
TEST_F(FormOpsTest, SentenceAndWordHints)
{
    const struct {
        long code;
        int row;
        const char *hint;
    } cases[] = {{1, 5, "Click to hear the sentence in English."},
                 {2, 5, "Click to hear the sentence in Spanish."},
                 {2, 1, "Click to hear the sentence in English."},
                 {3, 5, "Da un clic para oír la oración en español."},
                 {4, 5, "Da un clic para oír la oración en inglés."},
                 {4, 1, "Da un clic para oír la oración en español."}};
    for (const auto &c : cases) {
        state().LearningLanguage = c.code;
        LessonUnderTest form;
        ShowHearSentenceHint(&form, c.row);
        EXPECT_EQ(form.LabMain->text(), QString::fromUtf8(c.hint));
    }
    LessonUnderTest form;
    state().LearningLanguage = 3;
    ShowHearWordHint(&form, 4);
    EXPECT_EQ(form.LabMain->text(), QStringLiteral("Da un clic para oír la palabra."));
    // Words are numbered from 1 and the array Z from 0, so word 4 is Z[3].
    EXPECT_FALSE(form.Z[3]->cursor().pixmap().isNull()) << "the pointer icon Pen";
    state().Busy = true;
    // Without this the hint written a moment ago would still be there, and the check could not
    // tell it from a new one.
    form.LabMain->clear();
    ShowHearWordHint(&form, 4);
    ShowHearSentenceHint(&form, 5);
    EXPECT_TRUE(form.LabMain->text().isEmpty()) << "no hint while busy";
}

// Row 5 shows in phase 1 and is hidden in phase 2 or in the mode Hide. Row 1 depends on
// ShowTranslations alone in these cases, so code 2 in phase 2 sees only the translation.
TEST_F(FormOpsTest, TheRowsFollowThePhaseAndTheTranslations)
{
    const struct {
        long code;
        const char *phase;
        const char *mode;
        bool target;
        bool translation;
        const char *targetName;
        const char *otherName;
    } cases[] = {{1, "1", "", true, false, "English", "Spanish"},
                 {2, "1", "", true, true, "Spanish", "English"},
                 {2, "2", "", false, true, "Spanish", "English"},
                 {4, "1", "Hide", false, true, "Lang", "Lang"},
                 {3, "1", "", true, false, "Español", "Inglés"}};
    for (const auto &c : cases) {
        // A fresh state each round keeps the translations of one learner from reaching the next.
        state() = ConversationState();
        state().LearningLanguage = c.code;
        // Set by hand to what SetLearnerFlags gives for these codes, because that routine is not
        // called here.
        state().ShowTranslations = c.code == 2 || c.code == 4;
        LessonUnderTest form;
        form.Phase->setText(QString::fromLatin1(c.phase));
        form.SortOrder->setText(QStringLiteral("1"));
        ShowSentenceControls(&form, QString::fromLatin1(c.mode));
        EXPECT_EQ(!form.T5->isHidden(), c.target) << c.code << c.phase << c.mode;
        EXPECT_EQ(!form.speaker(5)->isHidden(), c.target);
        EXPECT_EQ(!form.T1->isHidden(), c.translation);
        EXPECT_EQ(!form.infinitive(1)->isHidden(), c.translation);
        // In the mode Hide the language names are not written, so both labels keep the text Lang
        // they start with.
        EXPECT_EQ(form.infinitive(5)->text(), QString::fromUtf8(c.targetName));
        EXPECT_EQ(form.infinitive(1)->text(), QString::fromUtf8(c.otherName));
        // The headers show with the first sentence of phase 1.
        const bool headers = QString::fromLatin1(c.mode).isEmpty() && QString::fromLatin1(c.phase) == QLatin1String("1");
        // SortOrder is 1 in every round, so the phase and the mode alone decide here.
        EXPECT_EQ(!form.LabHeader[0]->isHidden(), headers);
        EXPECT_EQ(!form.Level1->isHidden(), headers);
    }
}

TEST_F(FormOpsTest, WordControlsOffAndTheNextButtonsRole)
{
    state().LearningLanguage = 1;
    LessonUnderTest form;
    // Words, sentence and speaker are switched off, but button 2 must stay enabled or the learner
    // could not go on.
    DisableWordControls(&form);
    for (QLabel *word : form.Z)
        EXPECT_FALSE(word->isEnabled());
    EXPECT_FALSE(form.T5->isEnabled());
    EXPECT_FALSE(form.speaker(1)->isEnabled());
    EXPECT_TRUE(form.BtnRestart[2]->isEnabled());

    form.SortOrder->setText(QStringLiteral("1"));
    SetNextButton(&form, QStringLiteral("BtnNext"), true);
    EXPECT_EQ(tag(form.BtnRestart[2]), QStringLiteral("BtnNext"));
    EXPECT_FALSE(form.LabMain->isHidden());
    // With true the role comes with the hint and three pauses. The call with false below changes
    // the role too, but the trace stays at these three entries.
    EXPECT_EQ(traced(), (QStringList{QStringLiteral("$5MS"), QStringLiteral("$150MS"), QStringLiteral("$150MS")}));
    SetNextButton(&form, QStringLiteral("BtnPause"), false);
    EXPECT_EQ(tag(form.BtnRestart[2]), QStringLiteral("BtnPause"));
    EXPECT_EQ(traced().size(), 3);
}

// The failures the forms go on past (a button's role, a sentence not reached) are warnings.
TEST_F(FormOpsTest, AFailureGoneOnPastIsAWarningTitledWithTheCourse)
{
    // This box goes out as a system message and not through the recorded boxes. Its text is the
    // error number, a space and the description; the three one-entry lists also prove that it came
    // only once.
    ShowErrorBox(platform::RuntimeError(3021, QStringLiteral("No current record.")));
    EXPECT_EQ(systemMessages, QStringList{QStringLiteral("3021 No current record.")});
    EXPECT_EQ(systemMessageTitles, QStringList{QStringLiteral("The Quorvin Method")});
    EXPECT_EQ(systemMessageIcons, QList{platform::SystemMessageIcon::Exclamation});
}

} // namespace
