#pragma once
// Spelling checks of the course's content: words that hunspell's dictionaries (installed by
// scripts/setup.sh) do not know, less the reviewed exceptions of data/content/spelling-exceptions.txt.
#include <QSet>
#include <QString>
#include <QStringList>

namespace kld::test {

// Words of a text: letters with inner apostrophes; marks and spaces separate them.
QStringList wordsOf(const QString &text);

// The words that hunspell with the dictionary ("en_US", "es_ES") does not know; error says why
// the check could not run.
QStringList unknownWords(const QString &dictionary, const QStringList &words, QString *error);

// The reviewed exceptions of a language ("en", "es").
QSet<QString> spellingExceptions(const QString &language);

// Fails the test when a word of the texts is neither in the dictionary nor a reviewed exception,
// or when the texts hold fewer than minimumWords different words (a check of nothing).
void expectKnownWords(const QString &language, const QString &dictionary, const QStringList &texts,
                      qsizetype minimumWords = 100);

} // namespace kld::test
