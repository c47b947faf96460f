#pragma once
// The learner code (1 English, 2 Spanish as a second language, 3 Español, 4 Inglés como segunda
// lengua), the flags derived from it, and speaking prompts and words in the learner's language.
#include <QString>

namespace kld {
class System;
}

namespace kld {

bool IsEnglishInterface();   // codes below 3, and 0 before any user is read
bool UsesTenseField();       // codes 1 and 3 read the tense names from Tenses.Tense
void SetLanguageFlags();
long UserLanguageGet();
QString LearnerLanguageDisplayName(long code);   // empty outside 1..4

// Plays a prompt or a word, passing over a failure (a missing recording goes to the developers' log).
void PlayPassingOver(System &services, const QString &name);

// Plays the English prompt for the English interface, else the Spanish one.
void SpeakPrompt(const QString &english, const QString &spanish);
// Plays up to five word recordings in a row; a number is asked for between apostrophes ("'12'").
void SayWords(QString &word1, bool wait, QString &word2, QString &word3, QString &word4, QString &word5);
void SayWords(const QString &word1, const QString &word2 = {}, const QString &word3 = {},
              const QString &word4 = {}, const QString &word5 = {});

} // namespace kld
