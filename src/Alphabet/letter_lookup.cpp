// The alphabet form's letter lookup: the example word, its picture and translation from the
// Alphabet table, the pictures taken out of the program's resources through the temporary file,
// the chart, and the speech through the alphabet player.
#include "alphabet_form.h"

#include "alphabet_main.h"
#include "alphabet_state.h"
#include "alphabet_texts.h"
#include "klda_resources.h"
#include "kldaf_resources.h"
#include "letter_label.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "shared/data/connection.h"
#include "shared/data/recordset.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/steps.h"
#include "speech.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace kld::alphabet {

using platform::RuntimeError;

namespace {

const QString kSinglePic = QStringLiteral("SinglePic");

QString tempFile()
{
    return state().TempFilePath;
}

void removeTempFile()
{
    // Each loader clears the file first, so a picture left by an earlier call cannot pass for the
    // new one.
    if (QFile::exists(tempFile()))
        QFile::remove(tempFile());
}

// Writes the bytes to the file that pictures pass through; a failure is the run-time error the
// callers report.
void writeTempFile(const QString &fileName, const QByteArray &bytes)
{
    QString error;
    if (!platform::replaceFile(fileName, bytes, &error))
        throw RuntimeError(platform::err::PathFileAccess, error);
}

} // namespace

// Opens the data file for the mode "Local" only; any other mode gives a null pointer without a
// message. A failed open also gives null, after its message has been stored in the shared state
// and shown.
std::shared_ptr<data::Connection> Alphabet::GetConn(const QString &mode)
{
    if (mode != QLatin1String("Local"))
        return nullptr;
    try {
        return data::Connection::open(platform::dataFilePath(), platform::installSettings().dataPassword);
    } catch (const RuntimeError &e) {
        // The last two texts go in with one arg() call, so a percent sign and digit inside the
        // description is not taken for a place marker.
        state().MessageText = QStringLiteral("Error # %1  %2%3")
                                  .arg(e.number())
                                  .arg(e.description(), QString::fromLatin1(texts::ProcedureGetConn));
        ShowMBox();
        return nullptr;
    }
}

// Callers set LabLtr, m_letterText and m_letterColour first: LabLtr's text is the key of the
// query, the other two decide how the letter and word look. The method then says the letter, shows
// and says the word, and adds the translation for learners who have one. Each wait lets events
// run, so the learner may leave in the middle; a false answer from letEventsRun ends the method
// there.
void Alphabet::ShowLetter(const QString &mode)
{
    const forms::Step step(this);
    AlphabetState &s = state();
    if (Tag != QLatin1String("Helping"))
        Tag = QStringLiteral("Restart");

    // The letter's row; a failed lookup keeps the previous letter's values.
    try {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Alphabet WHERE SyntacticCategory = 'char' AND ID = ?"),
                GetConn(QStringLiteral("Local")), {LabLtr->text()});
        if (rs.RecordCount() > 0) {
            const bool english = s.flags.EnglishStudied;
            // A null column leaves the value as it was, so the caller's variable is both default
            // and result.
            const auto read = [&rs](const char *column, QString &value) {
                const QVariant field = rs.value(QString::fromLatin1(column));
                if (!field.isNull())
                    value = field.toString();
            };
            // Learner code 4 studies English, so word and recording both come from English and the
            // translation from OtherLanguageTranslation; code 2 takes OtherLanguage, OtherWaveFile
            // and EnglishTranslation.
            read(english ? "English" : "OtherWaveFile", SoundName);
            read(english ? "English" : "OtherLanguage", Word);
            read(english ? "EnglishPic" : "OtherFilePic", PicName);
            read(english ? "OtherLanguageTranslation" : "EnglishTranslation", Translation);
            LabTranslate->setText(Translation);
        }
    } catch (const RuntimeError &) {
    }

    CurrChar->setText(m_letterText);
    LabMain->hide();
    LabMain->setText(Word);
    const QString letterRecording = kldaf::res::letterRecording(LabLtr->text(), s.flags.EnglishStudied);

    ShowPic(false);
    // ShowPic hides Lab1 whichever way it is called, so Lab1 is put back here while the letter's
    // recording is said; ShowPic(true) below removes it again.
    Lab1->show();
    ShowLetterPicture(PicName);
    SayPrompt(letterRecording);
    if (!forms::letEventsRun(this))
        return;
    ShowPic(true);
    SayPrompt(SoundName);

    if (s.flags.ShowTranslations) {
        if (!forms::letEventsRun(this))
            return;
        PlayWave(QString::fromLatin1(s.LearnerCode == 4 ? klda::res::TranslationCueSpanish
                                                        : klda::res::TranslationCue));
        if (!forms::letEventsRun(this))
            return;
        LabTranslate->show();
        if (!forms::letEventsRun(this))
            return;
        SpeakTranslation();
    }

    // A single letter ends here, with neither the timer set nor the main button enabled; only the
    // other modes reach those steps.
    if (mode == kSinglePic) {
        ShowButtonPrompt(0);
        return;
    }
    if (mode == QLatin1String("All")) {
        Timer1->setTag(QStringLiteral("ShowPic"));
        Timer1->setInterval(2000); // counted from the end of this step
        PointMouseAt(this, 0);
    }
    Lab[0]->setEnabled(true);
}

void Alphabet::ShowPic(bool show)
{
    LabMain->setForeColor(m_letterColour);
    LabMain->setVisible(show);
    Pic->setVisible(show);
    Lab1->hide();
    if (show)
        HideAbcTitle();
    forms::letEventsRun(this);
}

// LocalRes reports its own failure and returns nothing, so the file's existence afterwards is the
// test of success. That works only because the file was removed beforehand.
void Alphabet::ShowLetterPicture(const QString &name)
{
    removeTempFile();
    m_resourceName = name;
    LocalRes();
    forms::letEventsRun(this);
    QPixmap picture;
    if (!QFile::exists(tempFile())) {
        showSystemBox(tempFile() + QString::fromLatin1(texts::PictureNotFound), QMessageBox::NoIcon);
        return;
    }
    if (picture.load(tempFile()))
        Pic->setPixmap(picture);
    Pic->show();
}

// The resource named m_resourceName: a picture ("..._PIC") is written to the temporary file, any
// other name is played.
void Alphabet::LocalRes()
{
    const QString name = m_resourceName;
    if (name.isEmpty())
        return;
    // The test ignores case: "Apple_pic" goes to the file, while "Apple" is played. A name
    // starting with "$" is played whatever its ending.
    if (name.startsWith(QLatin1Char('$')) || !name.right(4).toUpper().endsWith(QLatin1String("_PIC"))) {
        PlayWave(name);
        return;
    }
    try {
        writeTempFile(tempFile(), platform::loadResource(name));
    } catch (const RuntimeError &e) {
        showSystemBox(QStringLiteral("%1 %2%3%4")
                          .arg(e.number())
                          .arg(name, QString::fromLatin1(texts::AtLocalRes), e.description()),
                      QMessageBox::NoIcon);
    }
}

void Alphabet::ShowResourcePicture(QLabel *control, const QString &name)
{
    removeTempFile();
    try {
        writeTempFile(tempFile(), platform::loadResource(name));
        QPixmap picture;
        if (picture.load(tempFile()))
            control->setPixmap(picture);
    } catch (const RuntimeError &) {
        // The control keeps the picture it had.
    }
    control->show();
    forms::letEventsRun(this);
}

// False means the program is already ending, so a caller must stop at once, as ShowExtraLetters
// does. The chart follows the language studied: codes 1 and 4 get the English one, any other code
// the Spanish one.
bool Alphabet::LoadAlphabetChart()
{
    const long code = state().LearnerCode;
    const QString chart = QString::fromLatin1(code == 1 || code == 4 ? klda::res::EnglishChart : klda::res::SpanishChart);
    // Needed before LoadDataIntoFile, which leaves an existing file alone and would otherwise hand
    // back the previous picture as the chart.
    removeTempFile();
    try {
        LoadDataIntoFile(chart, tempFile());
        QPixmap picture;
        // Throwing here sends an unreadable picture down the same path as a missing resource:
        // clean up, tell the learner, end.
        if (!picture.load(tempFile()))
            throw RuntimeError(platform::err::InvalidPicture);
        FormPic->setPixmap(picture);
        removeTempFile();
        return true;
    } catch (const RuntimeError &e) {
        // The form cannot be shown without its chart: the learner is told why, and the program ends.
        removeTempFile();
        state().MessageText = QStringLiteral("Error # %1 %2").arg(e.number()).arg(e.description());
        ShowMBox();
        forms::endProgram();
        return false;
    }
}

void Alphabet::LoadDataIntoFile(const QString &dataName, const QString &fileName)
{
    if (!QFile::exists(fileName))
        writeTempFile(fileName, platform::loadResource(dataName));
}

// Reloads the chart on every call, even when hiding. Places 27 to 29, after Z at 26, appear only
// if asked for and the learner studies Spanish.
bool Alphabet::ShowExtraLetters(bool show)
{
    if (!LoadAlphabetChart())
        return false;
    const bool shown = show && !state().flags.EnglishStudied;
    for (int i = 27; i <= 29; ++i)
        LabSource[i]->setVisible(shown);
    return true;
}

void Alphabet::SpeakPrompt(const QString &w, const QString &wOther)
{
    // Learner codes 1 and 2 hear w, all others wOther.
    speech::PlayWaveForeign(state().flags.EnglishInterface ? w : wOther);
    forms::letEventsRun(this);
}

void Alphabet::SayPrompt(const QString &name)
{
    speech::PlayWaveForeign(name);
    forms::letEventsRun(this);
    // The idle step this arms does nothing (the program has no idle shut-down).
    if (state().AutoShutDown && !forms::isUnloading(this)) {
        Timer2->setTag(QStringLiteral("RestartZZTimer"));
        Timer2->setInterval(59000);
    }
}

void Alphabet::SpeakTranslation()
{
    // For code 4 the recording's name is built from the word: "Apple" gives "Apple_S". Starting
    // from Word rather than Translation keeps a second click from adding the ending twice.
    // LabTranslate took its text earlier, in ShowLetter, so the screen still shows the table's
    // translation.
    if (state().LearnerCode == 4)
        Translation = Word + QStringLiteral("_S");
    SayPrompt(Translation);
}

// A RuntimeError stops here, so a missing recording never interrupts the steps of ShowLetter that
// follow the cue.
void Alphabet::PlayWave(const QString &wav)
{
    try {
        platform::playResource(wav);
    } catch (const RuntimeError &e) {
        // A resource the program does not hold (326) is silent, as is any other failure but 52.
        if (e.number() == platform::err::BadFileName) {
            state().MessageText = QString::fromLatin1(texts::FileNotFound) + QStringLiteral("\r\n\r\n") + wav;
            ShowMBox();
        }
    }
}

} // namespace kld::alphabet
