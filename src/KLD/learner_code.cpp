/*
 * Works from the learner's code (1 to 4) in the shared state: it chooses the interface language,
 * the flags, the window titles and which recording of a pair is played. UserLanguageGet() loads
 * the code from the Users table, and the other functions use what it left there, so it has to run
 * before prompts can follow a newly chosen user. SpeakPrompt() and SayWords() both play through
 * PlayPassingOver(), so a recording that fails with a runtime error does not stop the ones after
 * it.
 */
#include "learner_code.h"

#include "platform/missing_log.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared_state.h"
#include "system_services.h"
#include "user_prefs.h"

namespace kld {

namespace {

bool readsAsNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

void wrapNumber(QString &word)
{
    // "12" becomes "'12'", which no longer reads as a number, so wrapping a word twice does no
    // harm.
    if (!word.isEmpty() && readsAsNumber(word))
        word = QLatin1Char('\'') + word + QLatin1Char('\'');
}

} // namespace

// Errors of a speaking routine are passed over, step by step; a missing recording is noted in the
// developers' log.
void PlayPassingOver(System &services, const QString &name)
{
    try {
        services.PlayWave(name);
    } catch (const platform::RuntimeError &e) {
        if (e.number() == platform::err::ResourceNotFound)
            platform::noteMissingRecording(QStringLiteral("KLD_MissingWAV.txt"), name);   // on the desktop
    }
}

bool IsEnglishInterface()
{
    // Codes 1 and 2 mean English, and so does 0.
    return state().LearnerCode < 3;
}

bool UsesTenseField()
{
    const long code = state().LearnerCode;
    return code == 1 || code == 3;
}

void SetLanguageFlags()
{
    auto &s = state();
    if (s.LearnerCode < 1 || s.LearnerCode > 4)
        return;
    // Code 2 sets both flags, code 1 neither; 3 sets only the second and 4 only the first.
    s.IsSecondLanguage = s.LearnerCode == 2 || s.LearnerCode == 4;
    s.IsSpanishStudied = s.LearnerCode == 2 || s.LearnerCode == 3;
    platform::setCourseTitleSpanish(!IsEnglishInterface());
}

QString LearnerLanguageDisplayName(long code)
{
    switch (code) {
    case 1: return QStringLiteral("English");
    case 2: return QStringLiteral("Spanish As A Second Language");
    case 3: return QStringLiteral("Español");
    case 4: return QStringLiteral("Inglés Como Segunda Lengua");
    default: return {};
    }
}

long UserLanguageGet()
{
    auto &s = state();
    data::Recordset rs;
    data::GetRS(QStringLiteral("Select Fullname, LearningLanguage From Users WHERE UserID = ?;"), rs,
                {qlonglong(s.CurrentUserID)});
    // Without a row for the user the code keeps its earlier value, and the name and titles below
    // follow that one.
    if (rs.RecordCount() > 0)
        s.LearnerCode = wholeNumber(rs.value(QStringLiteral("LearningLanguage")));
    rs.Close();
    const QString name = LearnerLanguageDisplayName(s.LearnerCode);
    if (!name.isEmpty()) {
        s.LearnerLanguageName = name;
        // The windows' titles follow the learner whose name has been chosen.
        platform::setCourseTitleSpanish(!IsEnglishInterface());
    }
    s.SharedRecordset.Close();
    return s.LearnerCode;
}

void SpeakPrompt(const QString &english, const QString &spanish)
{
    System services;
    PlayPassingOver(services, IsEnglishInterface() ? english : spanish);
}

void SayWords(QString &word1, bool, QString &word2, QString &word3, QString &word4, QString &word5)
{
    System services;
    wrapNumber(word1);
    if (word1 == QLatin1String("None") || state().MessageAnswer)
        return;
    PlayPassingOver(services, word1.toUpper());
    for (QString *word : {&word2, &word3, &word4, &word5}) {
        if (word->isEmpty() || word->toLower() == QLatin1String("no word provided"))
            continue;
        wrapNumber(*word);
        PlayPassingOver(services, *word);
    }
}

void SayWords(const QString &word1, const QString &word2, const QString &word3, const QString &word4,
              const QString &word5)
{
    // Copies, because the other overload wraps numbers in place and would otherwise change the
    // caller's words.
    QString w1 = word1, w2 = word2, w3 = word3, w4 = word4, w5 = word5;
    SayWords(w1, false, w2, w3, w4, w5);
}

} // namespace kld
