/*
 * Tidies names and tests first letters on plain strings, for callers that compare or store what a
 * learner typed. The capital tests rest on one idea: a character counts as a capital when
 * upper-casing leaves it unchanged. One overload takes its text from the focused widget, and
 * ProperName can open a modal message box and wait for it.
 */
#include "name_checks.h"

#include "program_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace kld::name_checks {

namespace {

// Compared as strings because an upper-case form can be longer than one character: "ß" becomes
// "SS" and so differs.
bool differsFromUpper(QChar c)
{
    return QString(c) != QString(c).toUpper();
}

bool startsWithCapital(const QString &text)
{
    return !text.isEmpty() && !differsFromUpper(text.front());
}

// With no focused widget every cast gives null and the text is empty, which IsCapitalMissing
// treats as nothing missing.
QString focusedText()
{
    const QWidget *widget = QApplication::focusWidget();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

} // namespace

QString RemoveDoubleSpaces(const QString &text)
{
    QString result = text;
    // One pass only halves a run: four spaces become two, then one, hence the loop.
    while (result.contains(QLatin1String("  ")))
        result.replace(QLatin1String("  "), QLatin1String(" "));
    return result;
}

QString ProperName(const QString &fullName)
{
    const QString s = fullName.trimmed();
    const qsizetype space = s.indexOf(QLatin1Char(' '));
    if (space < 0) {
        program_messages::show(QString::fromUtf8(kNeedsTwoNames), true);
        return QStringLiteral("Error");
    }
    QString result = s;
    result[0] = s[0].toUpper();
    // Expects single spaces: in "ana  lopez" the character raised here is the second space, and
    // "lopez" stays as typed.
    if (space + 1 < s.size())
        result[space + 1] = s[space + 1].toUpper();
    return result;
}

QString CapitalizeFirstWords(const QString &name)
{
    const auto upperFirst = [](const QString &text) {
        return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
    };
    const qsizetype p = name.indexOf(QLatin1Char(' '));
    if (p < 0)
        return upperFirst(name);
    // Each cut keeps its space. "ana maria lopez garcia" gives "Ana ", then "Maria ", then "Lopez
    // garcia" from the last call.
    const QString first = upperFirst(name.left(p + 1));
    const QString rest = name.mid(p + 1);
    const qsizetype q = rest.indexOf(QLatin1Char(' '));
    if (q < 0)
        return first + upperFirst(rest);
    const QString middle = upperFirst(rest.left(q + 1)).trimmed() + QLatin1Char(' ');
    return first + middle + upperFirst(rest.mid(q + 1));
}

bool IsCapitalMissing(const QString &typed, const QString &word)
{
    if (typed.isEmpty())
        return false;
    qsizetype at = 0;
    if (typed[0] == QChar(0x00BF) || typed[0] == QChar(0x00A1))
        at = 1;
    // An opening mark with nothing after it: only a check without an expected word reports it.
    if (at >= typed.size())
        return word.isEmpty();
    const QChar c = typed[at];
    if (!differsFromUpper(c))
        return false;
    // Typed "ana" is reported when "Ana" is expected, but not when "ana" is.
    return word.isEmpty() || startsWithCapital(word);
}

bool IsCapitalMissing(const QString &word)
{
    return IsCapitalMissing(focusedText(), word);
}

QString StripEndPunctuation(const QString &text)
{
    if (!text.isEmpty() && QStringLiteral("?!.,").contains(text.back()))
        return text.chopped(1);
    return text;
}

} // namespace kld::name_checks
