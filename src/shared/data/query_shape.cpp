/*
 * Decides from the text of a query whether each result row can be traced to one row of one table,
 * and adds the row id to queries that pass. The text is split into tokens that remember their
 * place and parenthesis depth. queryShape refuses at the first token that breaks the one-table
 * rule, and otherwise records where the column list ends. withRowIdColumn inserts at that offset,
 * so it must be given the same text that the shape was made from.
 */
#include "query_shape.h"

#include <QSet>

#include <vector>

namespace kld::data {

namespace {

// Quoted tokens have their own kind so that a column written as "from" is not taken for the
// keyword. The position and length refer to the query as written, not to the upper-cased text.
struct Token {
    enum Kind { Word, Quoted, Symbol } kind;
    QString text;      // upper-cased for words
    qsizetype position;
    qsizetype length;  // in the query text
    int depth;         // parentheses around it
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Splits the text into words, quoted names or texts, and symbols; comments and blanks are dropped.
std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // A block comment that is never closed runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
                   || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == close) {
                    // Keeps 'it''s' as one token. Square brackets have no doubled form, so the
                    // first closing bracket ends the name.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        i += 2;   // a doubled quote stands for itself
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Without a closing quote, the token reaches to the end of the text.
            tokens.push_back({Token::Quoted, sql.mid(start, i - start), start, i - start, depth});
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordPart(sql[i]))
                ++i;
            tokens.push_back({Token::Word, sql.mid(start, i - start).toUpper(), start, i - start, depth});
        } else {
            // The depth falls before a closing parenthesis is stored and rises after an opening
            // one, so both carry the depth outside them: in count(x) the parentheses have 0 and x
            // has 1.
            if (c == QLatin1Char(')'))
                --depth;
            tokens.push_back({Token::Symbol, QString(c), i, 1, depth});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return tokens;
}

bool isWord(const Token &token, const char *word)
{
    return token.kind == Token::Word && token.text == QLatin1String(word);
}

QueryShape readOnly(const QString &reason)
{
    QueryShape shape;
    shape.readOnlyReason = reason;
    return shape;
}

// The words that end the FROM clause of a plain query.
bool endsFromClause(const Token &token)
{
    // GROUP, HAVING and the words that combine selects need no entry, because queryShape has
    // refused them before this is used.
    static const QSet<QString> words = {QStringLiteral("WHERE"), QStringLiteral("ORDER"),
                                        QStringLiteral("LIMIT")};
    return token.kind == Token::Word && words.contains(token.text);
}

} // namespace

QueryShape queryShape(const QString &sql)
{
    const std::vector<Token> tokens = tokenize(sql);
    // This also refuses a query that begins with WITH.
    if (tokens.empty() || !isWord(tokens.front(), "SELECT"))
        return readOnly(QStringLiteral("it is not a SELECT of one table"));

    int selects = 0;
    qsizetype from = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        if (token.kind == Token::Symbol && token.text == QLatin1String(";")) {
            // One closing semicolon is accepted. Comments after it do not count, since the
            // tokenizer has dropped them.
            if (i + 1 != tokens.size())
                return readOnly(QStringLiteral("it holds more than one statement"));
            continue;
        }
        if (token.kind != Token::Word)
            continue;
        // Counted at every depth, so a sub-select among the columns or inside WHERE is refused
        // too. The keyword tests below also ignore position: an unquoted column called Window
        // makes the query read-only.
        if (token.text == QLatin1String("SELECT") && ++selects > 1)
            return readOnly(QStringLiteral("it holds a sub-select"));
        if (token.text == QLatin1String("GROUP") || token.text == QLatin1String("HAVING"))
            return readOnly(QStringLiteral("it groups rows"));
        if (token.text == QLatin1String("UNION") || token.text == QLatin1String("INTERSECT")
            || token.text == QLatin1String("EXCEPT") || token.text == QLatin1String("VALUES"))
            return readOnly(QStringLiteral("it combines several selects"));
        if (token.text == QLatin1String("OVER") || token.text == QLatin1String("WINDOW"))
            return readOnly(QStringLiteral("it uses a window function"));
        if (token.text == QLatin1String("DISTINCT"))
            return readOnly(QStringLiteral("it returns distinct rows"));
        if (token.text == QLatin1String("JOIN"))
            return readOnly(QStringLiteral("it reads more than one table"));
        if (token.text == QLatin1String("FROM") && token.depth == 0 && from < 0)
            from = qsizetype(i);
    }
    if (from < 0)
        return readOnly(QStringLiteral("it reads no table"));
    // Catches FROM a, b and a parenthesis in the table list. The scan stops at WHERE, ORDER or
    // LIMIT, so the commas in ORDER BY a, b do no harm.
    for (size_t i = size_t(from) + 1; i < tokens.size() && !endsFromClause(tokens[i]); ++i) {
        if (tokens[i].kind == Token::Symbol
            && (tokens[i].text == QLatin1String(",") || tokens[i].text == QLatin1String("(")))
            return readOnly(QStringLiteral("it reads more than one table"));
    }
    // The first token is SELECT, so FROM has at least one token before it and the index cannot go
    // below zero.
    if (isWord(tokens[size_t(from) - 1], "SELECT"))
        return readOnly(QStringLiteral("it names no column"));
    const Token &lastColumnToken = tokens[size_t(from) - 1];
    QueryShape shape;
    shape.editable = true;
    // In SELECT a, b FROM t the last column b starts at 10 and is 1 long, so the end is 11. With
    // the alias r the query becomes SELECT a, b, _rowid_ AS r FROM t.
    shape.columnsEnd = lastColumnToken.position + lastColumnToken.length;
    return shape;
}

QString withRowIdColumn(const QString &sql, const QueryShape &shape, const QString &alias)
{
    if (!shape.editable)
        return sql;
    // The alias goes into the text as given, without quoting, so it must already be a valid SQL
    // name.
    return sql.left(shape.columnsEnd) + QStringLiteral(", _rowid_ AS ") + alias + sql.mid(shape.columnsEnd);
}

} // namespace kld::data
