// The learner code's flags and the prompts and words spoken in the learner's language.
#include "kld_fixture.h"
#include "learner_code.h"
#include "platform/settings.h"
#include "shared_state.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kld;

// Checks how the learner code in the shared state steers the interface flags, the choice between
// two prompt names and the words that are spoken. The tests set state() directly or through a user
// row, call one function and then read the state or the sound trace back. The trace holds names in
// upper case, and it is cleared before each new case so that only the sounds of that case are
// compared.
class LearnerCode : public test::KldTest {};

TEST_F(LearnerCode, FlagsFollowTheCodeAndKeepTheirValuesOutsideIt)
{
    const struct {
        long code;
        bool english;
        bool tenseField;
        bool second;
        bool spanish;
    } cases[] = {
        {1, true, true, false, false},
        {2, true, false, true, true},
        {3, false, true, false, true},
        {4, false, false, true, false},
    };
    for (const auto &c : cases) {
        state().LearnerCode = c.code;
        SetLanguageFlags();
        EXPECT_EQ(IsEnglishInterface(), c.english) << c.code;
        EXPECT_EQ(UsesTenseField(), c.tenseField) << c.code;
        EXPECT_EQ(state().IsSecondLanguage, c.second) << c.code;
        EXPECT_EQ(state().IsSpanishStudied, c.spanish) << c.code;
    }
    // Row order matters: code 4 runs last and leaves IsSecondLanguage true and the interface not
    // English. Code 0 must turn the interface English again while that stored flag stays as it
    // was.
    state().LearnerCode = 0;
    SetLanguageFlags();
    EXPECT_TRUE(IsEnglishInterface());
    EXPECT_TRUE(state().IsSecondLanguage);   // kept from code 4
}

TEST_F(LearnerCode, UserLanguageGetReadsTheCurrentUsersCode)
{
    addUser(7, QStringLiteral("Ana Ruiz"), false, 4);
    state().CurrentUserID = 7;
    EXPECT_EQ(UserLanguageGet(), 4);
    EXPECT_EQ(state().LearnerLanguageName, QStringLiteral("Inglés Como Segunda Lengua"));
    // The second call starts from the 4 left by the first, so a fallback to 0 for an unknown user
    // would show here.
    state().CurrentUserID = 99;
    EXPECT_EQ(UserLanguageGet(), 4);   // no row: unchanged
}

TEST_F(LearnerCode, PromptsFollowTheInterfaceLanguage)
{
    // The switch lies between 2 and 3: codes 0 to 2 take the first name, 3 and 4 the second.
    for (long code : {0L, 1L, 2L, 3L, 4L}) {
        clearSoundTrace();
        state().LearnerCode = code;
        SpeakPrompt(QStringLiteral("$EnterPassword"), QStringLiteral("$EnterPassword_S"));
        EXPECT_EQ(soundTrace(), QStringList{code < 3 ? QStringLiteral("$ENTERPASSWORD")
                                                      : QStringLiteral("$ENTERPASSWORD_S")})
            << code;
    }
}

TEST_F(LearnerCode, SayWordsSkipsEmptyWordsAndWrapsNumbers)
{
    // "None" as the first word silences the whole call, while "No Word Provided" drops only itself
    // and the words after it are still said. A correct answer in MessageAnswer silences
    // everything.
    const struct {
        QStringList words;
        bool answeredOk;
        QStringList said;
    } cases[] = {
        {{"12", "", "", "", ""}, false, {"'12'"}},
        {{"PRESENT", "perfect", "", "", ""}, false, {"PRESENT", "PERFECT"}},
        {{"None", "PRESENT", "", "", ""}, false, {}},
        {{"PRESENT", "No Word Provided", "$10MS", "", ""}, false, {"PRESENT", "$10MS"}},
        {{"PRESENT", "", "", "", ""}, true, {}},
    };
    for (const auto &c : cases) {
        clearSoundTrace();
        state().MessageAnswer = c.answeredOk;
        // Each row gets fresh variables because SayWords can change a word it is handed.
        QString w[5];
        for (int i = 0; i < 5; ++i)
            w[i] = c.words[i];
        SayWords(w[0], false, w[1], w[2], w[3], w[4]);
        EXPECT_EQ(soundTrace(), c.said) << c.words.join('|').toStdString();
    }
    QString number = QStringLiteral("12"), none;
    SayWords(number, false, none, none, none, none);
    EXPECT_EQ(number, QStringLiteral("'12'"));   // the word comes back changed
}

TEST_F(LearnerCode, AMissingPromptIsSkippedAndNotedOnlyOnDeveloperComputers)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(course.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(course.path() + QStringLiteral("/config")));
    QDir().mkpath(course.path() + QStringLiteral("/Desktop"));
    const QString log = course.path() + QStringLiteral("/Desktop/KLD_MissingWAV.txt");

    qputenv(platform::kDeveloperComputersVariable, "another-computer");
    SpeakPrompt(QStringLiteral("$NoSuchPrompt"), QStringLiteral("$NoSuchPrompt_S"));
    EXPECT_FALSE(QFile::exists(log));

    // Now this computer is on the list. The same name is missed twice, the second time in lower
    // case, and the log must still hold one line in the first spelling.
    qputenv(platform::kDeveloperComputersVariable, platform::computerName().toUtf8());
    SpeakPrompt(QStringLiteral("$NoSuchPrompt"), QStringLiteral("$NoSuchPrompt_S"));
    SayWords(QStringLiteral("$nosuchprompt"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("$NoSuchPrompt\n"));
    EXPECT_TRUE(soundTrace().isEmpty());

    qunsetenv(platform::kDeveloperComputersVariable);
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home);
}
