#pragma once
// The spelling check of shipped content: every word is in the hunspell dictionary of its language
// (hunspell-en-us, hunspell-es) or in the reviewed exceptions of data/content/spelling-exceptions.txt.
#include <QSet>
#include <QString>
#include <QStringList>

namespace kld::test {

// Words of a text: letters with inner apostrophes; marks, digits and spaces separate them.
QStringList wordsOf(const QString &text);

// The words that hunspell's dictionary ("en_US", "es_ES") lacks; `error` says why hunspell could not run.
QStringList unknownWords(const QString &dictionary, const QStringList &words, QString *error);

// The reviewed exceptions of a language ("en" or "es").
QSet<QString> spellingExceptions(const QString &language);

// Expects every word of the texts in the dictionary of the language ("en" or "es") or among its
// reviewed exceptions; and more than moreThan different words, fewer meaning that the texts' reader
// missed some.
void expectKnownWords(const QString &language, const QStringList &texts, qsizetype moreThan = 100);

} // namespace kld::test
