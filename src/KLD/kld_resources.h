/*
 * Two macro lists pair an identifier with a resource name, and each is expanded in a namespace of
 * its own, so that code can write res::Pause10 where the resource is called "$10MS". Names that
 * depend on a form, a page, a language or a number are put together by small inline functions
 * instead. askedNames() joins both lists with the results of those functions, so a name has to be
 * in a list or be added there to be counted. Inside the lists only block comments work: lines
 * ending in a backslash are joined before comments are removed, so a line comment would swallow
 * the entries after it.
 */
#pragma once
// The names the main program asks of its resources (recordings and pictures): its one list, read
// by its code and by its content check (kld_add_content_check in CMakeLists.txt). The content
// itself is made from kld.list.
#include "platform/resources.h"

#include <QString>
#include <QStringList>

// Names the main program's own code plays or shows.
#define KLD_MAIN_RESOURCES(NAME)                                   \
    /* Logon screen: prompts, each with its Spanish twin */        \
    NAME(EnterPassword, "$EnterPassword")                          \
    NAME(EnterPasswordSpanish, "$EnterPassword_S")                 \
    NAME(IfYourName, "$IfYourName")                                \
    NAME(IfYourNameSpanish, "$IfYourName_S")                       \
    NAME(Waiting, "$Waiting")                                      \
    NAME(WaitingSpanish, "$Waiting_S")                             \
    NAME(Inactive, "$inactive")                                    \
    NAME(InactiveSpanish, "$inactive_S")                           \
    NAME(IncorrectPassword, "$IncorrectPassword")                  \
    NAME(IncorrectPasswordSpanish, "$IncorrectPassword_S")         \
    NAME(ThankYou, "$Thankyou")                                    \
    NAME(ThankYouSpanish, "$Thankyou_S")                           \
    NAME(Goodbye, "$Goodbye")                                      \
    NAME(GoodbyeSpanish, "$Goodbye_S")                             \
    /* User administration: field help, each with its twin */     \
    NAME(SetUserName, "$SetUserName")                              \
    NAME(SetUserNameSpanish, "$SetUserName_S")                     \
    NAME(SetPassword, "$SetPassword")                              \
    NAME(SetPasswordSpanish, "$SetPassword_S")                     \
    NAME(SetAdmin, "$SetAdmin")                                    \
    NAME(SetAdminSpanish, "$SetAdmin_S")                           \
    NAME(SetLanguage, "$SetLanguage")                              \
    NAME(SetLanguageSpanish, "$SetLanguage_S")                     \
    NAME(MaxTense, "$MaxTense")                                    \
    NAME(MaxTenseSpanish, "$MaxTense_S")                           \
    NAME(CantContinue, "$CantContinue")                            \
    /* First-run set-up */                                         \
    NAME(ToInstall, "$ToInstall")                                  \
    NAME(ToInstallSpanish, "$ToInstall_S")                         \
    /* Verb drill: prompts */                                      \
    NAME(FirstSentence, "$FirstSent")                              \
    NAME(FirstSentenceSpanish, "$FirstSent_S")                     \
    NAME(TestPhase, "$TestPhase")                                  \
    NAME(TestPhaseSpanish, "$TestPhase_S")                         \
    NAME(SetTense, "$SetTense")                                    \
    NAME(SetTenseSpanish, "$SetTense_S")                           \
    NAME(Tense, "$Tense")                                          \
    NAME(TenseSpanish, "$Tense_S")                                 \
    NAME(Capitalize, "$Capitalize")                                \
    NAME(CapitalizeSpanish, "$Capitalize_S")                       \
    NAME(PunctuationError, "$PunctError")                          \
    NAME(PunctuationErrorSpanish, "$PunctError_S")                 \
    NAME(IncorrectAnswer, "$incorrectAn")                          \
    NAME(IncorrectAnswerSpanish, "$incorrectAn_S")                 \
    NAME(ClickOkToContinue, "$ClickOKToContinue")                  \
    NAME(ClickOkToContinueSpanish, "$ClickOKToContinue_S")         \
    NAME(BeginAgain, "$BeginAgain")                                \
    NAME(BeginAgainSpanish, "$BeginAgain_S")                       \
    NAME(Translation, "$Translation")                              \
    NAME(TranslationSpanish, "$Translation_S")                     \
    NAME(NextTense, "$NextTense")                                  \
    NAME(NextTenseSpanish, "$NextTense_S")                         \
    NAME(NextLevel, "$NextLevel")                                  \
    NAME(NextLevelSpanish, "$NextLevel_S")                         \
    NAME(Hush, "Shhh")                                             \
    /* Pauses */                                                   \
    NAME(Pause2, "$2MS")                                           \
    NAME(Pause5, "$5MS")                                           \
    NAME(Pause10, "$10MS")                                         \
    NAME(Pause15, "$15MS")                                         \
    NAME(Pause30, "$30MS")                                         \
    NAME(Pause45, "$45MS")                                         \
    NAME(Pause50, "$50MS")                                         \
    NAME(Pause75, "$75MS")                                         \
    NAME(Pause150, "$150MS")                                       \
    /* Tense words, spoken after "$Tense" */                       \
    NAME(Condicional, "CONDICIONAL")                               \
    NAME(Conditional, "CONDITIONAL")                               \
    NAME(Future, "FUTURE")                                         \
    NAME(Futuro, "FUTURO")                                         \
    NAME(Imperative, "IMPERATIVE")                                 \
    NAME(Imperativo, "IMPERATIVO")                                 \
    NAME(Imperfect, "IMPERFECT")                                   \
    NAME(Imperfecto, "IMPERFECTO")                                 \
    NAME(Pasado, "PASADO")                                         \
    NAME(Past, "PAST")                                             \
    NAME(Perfect, "PERFECT")                                       \
    NAME(Perfecto, "PERFECTO")                                     \
    NAME(Plusquamperfecto, "PLUSQUAMPERFECTO")                     \
    NAME(Pluscuamperfecto, "PLUSCUAMPERFECTO")                     \
    NAME(Present, "PRESENT")                                       \
    NAME(Presente, "PRESENTE")                                     \
    NAME(Preterite, "PRETERITE")                                   \
    NAME(Preterito, "PRETÉRITO")                                   \
    NAME(Subjunctive, "SUBJUNCTIVE")                               \
    NAME(Subjuntivo, "SUBJUNTIVO")                                 \
    /* Backgrounds (the logon's and the accent pages' by the */    \
    /* composing functions below) */                               \
    NAME(UsersBackground, "J_Users")                               \
    NAME(UsersBackgroundSpanish, "J_Users_Span")                   \
    NAME(PracticeBackground, "Conversation_1")                     \
    NAME(TestBackground, "Conversation_1_Ph2")                     \
    NAME(PracticeBackgroundTranslated, "Conversation_2")           \
    NAME(TestBackgroundTranslated, "Conversation_2_Ph2")           \
    NAME(GrammarFinished, "J_Grammar_Finished")                    \
    NAME(GrammarFinishedSpanish, "J_Grammar_Finished_Other")       \
    NAME(SetupBackground, "J_Users_Initialize")                    \
    NAME(SetupBackgroundSpanish, "J_Users_Initialize_S")           \
    /* Buttons and icons */                                        \
    NAME(ShutdownButton, "BtnShutdown")                            \
    NAME(UsersButton, "BtnUsers")                                  \
    NAME(ListenButton, "BtnListen")                                \
    NAME(InfoButton, "BtnInfo")                                    \
    NAME(DiplomaButton, "BtnDiploma")                              \
    NAME(OkButton, "BtnOK")                                        \
    NAME(PreviousButton, "BtnPrev")                                \
    NAME(NextButton, "BtnNext")                                    \
    NAME(CloseButton, "BtnClose")                                  \
    NAME(InstallButton, "BtnInstall")                              \
    NAME(InstallButtonSpanish, "BtnInstall_S")                     \
    NAME(Speaker, "Speaker")                                       \
    NAME(PenPointer, "Pen")                                        \
    NAME(ProgramIcon, "KLD_Window_Icon")

// Pictures the program carries for the conversation program, which asks for them by the same
// requests ("Pic_" + name) as the main program's forms.
#define KLD_CARRIED_PICTURES(NAME)                                 \
    NAME(LanguageOptions, "J_4_LanguageOptions")                   \
    NAME(AccentsSpanish, "J_Accents_S")                            \
    NAME(Checkmark, "J_Checkmark")                                 \
    NAME(Demo, "J_Demo")                                           \
    NAME(Demonstration, "J_Demonstration")                         \
    NAME(DemonstrationSpanish, "J_Demonstration_S")                \
    NAME(DemoView, "J_Demo_View")                                  \
    NAME(DemoWelcome, "J_Demo_Welcome")                            \
    NAME(LevelFinished, "J_Level_Finished")                        \
    NAME(LevelFinishedSpanish, "J_Level_Finished_Other")           \
    NAME(Listening, "J_Listening")                                 \
    NAME(ListeningSpanish, "J_Listening_Other")                    \
    NAME(Menu1, "J_Menu_1")                                        \
    NAME(Menu2, "J_Menu_2")                                        \
    NAME(Menu3, "J_Menu_3")                                        \
    NAME(Menu4, "J_Menu_4")                                        \
    NAME(Phase1Code1, "J_Phase1_1")                                \
    NAME(Phase1Code2, "J_Phase1_2")                                \
    NAME(Phase1Code3, "J_Phase1_3")                                \
    NAME(Phase1Code4, "J_Phase1_4")                                \
    NAME(Phase2Code1, "J_Phase2_1")                                \
    NAME(Phase2Code2, "J_Phase2_2")                                \
    NAME(Phase2Code3, "J_Phase2_3")                                \
    NAME(Phase2Code4, "J_Phase2_4")                                \
    NAME(Preferences, "J_Preferences")                             \
    NAME(PreferencesSpanish, "J_Preferences_Other")                \
    NAME(Review, "J_Review")                                       \
    NAME(ReviewSpanish, "J_Review_Other")                          \
    NAME(Splash, "J_Splash")                                       \
    NAME(SplashSpanish, "J_Splash_Other")                          \
    NAME(UsersDemo, "J_Users_Demo")                                \
    NAME(DeleteButton, "BtnDelete")                                \
    NAME(HelpButton, "BtnHelp")                                    \
    NAME(NewButton, "BtnNew")                                      \
    NAME(NextLevelButton, "BtnNextLevel")                          \
    NAME(NoButton, "BtnNo")                                        \
    NAME(PauseButton, "BtnPause")                                  \
    NAME(PracticeButton, "BtnPractice")                            \
    NAME(PreferencesButton, "BtnPreferences")                      \
    NAME(PreviousLevelButton, "BtnPrevLevel")                      \
    NAME(QuitButton, "BtnQuit")                                    \
    NAME(ResetButton, "BtnReset")                                  \
    NAME(TestButton, "BtnTest")                                    \
    NAME(StartButton, "Btn_Start_1")                               \
    NAME(ShutdownPicture, "Pic_BtnShutdown")                       \
    NAME(ArrowLeft, "ArrowLeft")                                   \
    NAME(ArrowRight, "ArrowRight")                                 \
    NAME(ArrowIdiom, "Arrow_Idiom")                                \
    NAME(ArrowIdiomSpanish, "Arrow_Idiom_S")                       \
    NAME(ArrowLeftSmall, "Arrow_Left_Small")                       \
    NAME(ArrowLiteral, "Arrow_Lit")                                \
    NAME(ArrowLiteralSpanish, "Arrow_Lit_S")                       \
    NAME(ArrowRightSmall, "Arrow_Right_Small")                     \
    NAME(ArrowUpSmall, "Arrow_Up_Small")                           \
    NAME(PhaseType1, "PhaseType_1")                                \
    NAME(PhaseType2, "PhaseType_2")                                \
    NAME(PhaseType3, "PhaseType_3")                                \
    NAME(PhaseType4, "PhaseType_4")                                \
    NAME(OvalMission, "Oval_Mission")                              \
    NAME(OvalStop, "Oval_Stop")                                    \
    NAME(OvalWait, "Oval_Wait")                                    \
    NAME(ThumbDown, "ThumbDown")                                   \
    NAME(ThumbsUp, "ThumbsUp")                                     \
    NAME(ThumbUp, "ThumbUp")                                       \
    NAME(QuestionMark, "QMark_Pic")                                \
    NAME(ExclamationMark, "Exclamation_Pic")                       \
    NAME(Sleeping, "Sleeping_Pic")                                 \
    NAME(SleepingBlack, "Sleeping_Pic_Black")                      \
    NAME(SleepingGray, "Sleeping_Pic_Gray")                        \
    NAME(SleepingWhite, "Sleeping_Pic_White")                      \
    NAME(Alphabet, "Alphabet")                                     \
    NAME(Diploma, "Diploma_1")                                     \
    NAME(English, "English")                                       \
    NAME(LoudSpeaker, "Speakier")

namespace kld::res {

// Expands the main list here, which gives kld::res its constants and the listedNames() that
// askedNames() calls without a prefix. The constants are plain UTF-8 text, and callers such as
// SpeakSentence() turn them into a QString with fromUtf8. That matters for "PRETÉRITO": read as
// Latin-1, its É would become two characters and the name would no longer match. An identifier can
// stand only once in the list, because a second entry would define the same constant again, while
// two identifiers may share one text.
KLD_DEFINE_RESOURCE_NAMES(KLD_MAIN_RESOURCES)

namespace carried {
// The carried pictures get a namespace of their own because the same macro is expanded a second
// time: in kld::res itself the second listedNames() would clash with the first. It also keeps the
// identifiers apart, so a carried picture may have the same identifier as an entry of the main
// list, and code has to write res::carried:: to reach it.
KLD_DEFINE_RESOURCE_NAMES(KLD_CARRIED_PICTURES)
}

// Names the code composes at run time.

// The background of a form that has one per interface language: "J_" + form + "_1" for the English
// interface (learner codes below 3), "_2" for the Spanish one. Only the logon form ("Logon") has.
inline QString formBackground(const QString &form, bool englishInterface)
{
    // Only the ending changes with the language: formBackground("Logon", true) gives "J_Logon_1"
    // and formBackground("Logon", false) gives "J_Logon_2". The form's name is used as it is
    // passed, without a check that it has such pictures. A second form with a background for each
    // language would therefore need its own call in askedNames(), or its two names would be absent
    // from that list. The language comes in as an argument and is not read from the shared state,
    // which lets askedNames() compose both names in one run.
    return QStringLiteral("J_") + form + (englishInterface ? QStringLiteral("_1") : QStringLiteral("_2"));
}

// The number of the last page, not an index past it: askedNames() counts from 1 up to and
// including this value. Four pages in two languages make 8 names. Raising it to 5 makes 10, and
// "J_Diacriticals_5" and "J_Diacriticals_5_SPAN" are then asked for as well, so both pictures must
// be in the content by then.
inline constexpr int kDiacriticsPages = 4;

// Page 1 to 4 of the accent help, with "_SPAN" for the Spanish interface.
inline QString diacriticsPage(int page, bool englishInterface)
{
    // The English name is the bare stem and the Spanish one adds to it, unlike the logon
    // backgrounds, where either language has its own ending. Page 3 is "J_Diacriticals_3" for the
    // English interface and "J_Diacriticals_3_SPAN" for the Spanish one. The page is not compared
    // with kDiacriticsPages: 0 or 5 still gives a well-formed name, but one that askedNames() does
    // not list, so the caller has to keep the page in range.
    return QStringLiteral("J_Diacriticals_") + QString::number(page)
           + (englishInterface ? QString() : QStringLiteral("_SPAN"));
}

// A number's recording: the number between apostrophes ("12" is played as "'12'").
inline QString numberRecording(const QString &number)
{
    // The text goes between the apostrophes as it is, neither trimmed nor tested for being a
    // number, and an empty text gives just the two apostrophes. wrapNumber() in learner_code.cpp
    // builds the same form by itself for the words SayWords() is given. The two have to stay
    // alike: if the marks were changed only here, askedNames() would list a name other than the
    // one SayWords() asks for when it is given "12".
    return QLatin1Char('\'') + number + QLatin1Char('\'');
}

// Every name the program may ask for: the lists above and every name the code composes.
inline QStringList askedNames()
{
    // Begins with the names fixed in the two lists, the main program's first and the carried
    // pictures after them; the composed names follow at the end. Adding the lists makes a new one,
    // so neither source is changed. Nothing removes duplicates, so a text entered under two
    // identifiers could appear twice in the result.
    QStringList names = listedNames() + carried::listedNames();
    // One pass for each interface language, so that a composed name is not listed for one language
    // and forgotten for the other. A pass adds one logon background and four accent pages, which
    // makes 10 names after both: "J_Logon_1" and the plain pages first, then "J_Logon_2" and the
    // pages with "_SPAN". The names come from the composing functions themselves, so a change to
    // how a name is built reaches this list without an edit here.
    for (const bool english : {true, false}) {
        names << formBackground(QStringLiteral("Logon"), english);
        // The page number becomes part of the name, so the count starts at 1 and includes the
        // bound. Starting at 0 would list "J_Diacriticals_0", which is no page, and stopping
        // before the bound would leave out page 4.
        for (int page = 1; page <= kDiacriticsPages; ++page)
            names << diacriticsPage(page, english);
    }
    // Stands outside the loop because a number's name does not depend on the interface language.
    // This is the only number listed, as "'12'". Any other number the program is to say needs a
    // line of its own here, or the list will not show that its recording is wanted.
    names << numberRecording(QStringLiteral("12"));
    // With the 10 names of the loop and the one number, 11 composed names follow those of the two
    // lists. The list is built anew at each call and handed over by value, so a caller may sort or
    // filter it freely.
    return names;
}

} // namespace kld::res
