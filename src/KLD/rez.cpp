/*
 * Turns one verb set into five sentence pairs and the captions of the drill form. Populate_KLD_Set
 * splits the database row into word lists, builds the sentences for the current tense, publishes
 * them in the shared tables and fills the labels. Populate_KLD_Record then shows one pair at a
 * time, so a set must be populated first. m_phrases keeps the sentences in the order of the
 * persons, while the shared tables hold the order in which they are shown, which ShufflePhrases
 * may change.
 */
#include "rez.h"

#include "shared/lessons/person_order.h"
#include "program_messages.h"
#include "shared/data/data_access.h"

#include <QCoreApplication>

#include <optional>

namespace kld {

// Other handlers can run inside this call and change the form, so its caller here makes it the
// last step.
void DrillContentForm::letEventsRun()
{
    QCoreApplication::processEvents();
}

namespace rez {

namespace {

// Data and DataOther are rows of fields parted by "+", and field 1 is the infinitive in both. What
// the later fields hold depends on the tense group.
const QString kLineEnd = QStringLiteral("\r\n");
// The imperative has no command for the fifth person.
const QString kNotApplicable = QStringLiteral("N/A");

// One line a person, persons 1 to 5.
template <typename Line>
QString linesPerPerson(Line line)
{
    QString table;
    for (int i = 1; i <= 5; ++i)
        table += line(i) + kLineEnd;
    return table;
}

// Field k (from 1) of a set's column; a field the row lacks is empty.
QString field(const QStringList &fields, int k)
{
    return k >= 1 && k <= fields.size() ? fields[k - 1] : QString();
}

QString capitalise(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// English has the verb forms in fields 2 to 6 and one ending, the last field, for all persons.
// Spanish has its forms in fields 2 to 6 and a separate ending per person in fields 7 to 11.
// Person 3 thus takes English field 4 with the last field, and Spanish fields 4 and 9.
Sentences simpleSentences(const QStringList &d, const QStringList &o)
{
    Sentences s;
    const QString ending = field(d, static_cast<int>(d.size()));
    for (int i = 1; i <= 5; ++i) {
        s.english[i - 1] = Pronouns()[i - 1].trimmed() + u' ' + field(d, i + 1).trimmed() + u' '
            + ending + u'.';
        s.spanish[i - 1] = PronounsOther()[i - 1].trimmed() + u' ' + field(o, i + 1).trimmed() + u' '
            + field(o, i + 6) + u'.';
    }
    return s;
}

// Fields 2 to 5 hold the four commands. The fifth pair stays empty, and Populate_KLD_Record relies
// on that to show nothing for it.
Sentences imperativeSentences(const QStringList &d, const QStringList &o)
{
    Sentences s;
    for (int i = 1; i <= 4; ++i) {
        s.english[i - 1] = capitalise(field(d, i + 1).trimmed() + u'!');
        // The opening mark is added after capitalising; otherwise the mark would be taken as the
        // first letter and the verb would stay in lower case.
        s.spanish[i - 1] = QStringLiteral("¡") + capitalise(field(o, i + 1).trimmed() + u'!');
    }
    return s;
}

// The English lead-in, the pronoun of person i and the words after it: "It is important that he arrive".
QString englishLeadInClause(const QStringList &d, int i, const QString &words)
{
    // "I" is set apart because it keeps its capital inside a sentence, where the other pronouns go
    // to lower case.
    const QString pronoun = i == 1 ? QStringLiteral("I") : Pronouns()[i - 1].trimmed().toLower();
    return capitalise(field(d, 2).trimmed() + u' ' + pronoun + u' ' + words);
}

// Field 2 is the lead-in in both languages. English repeats its last field for all persons, while
// Spanish has a form per person in fields 3 to 7: person 2 takes field 4, as in "Es importante que
// tú llegues."
Sentences leadInSentences(const QStringList &d, const QStringList &o)
{
    Sentences s;
    const QString rest = field(d, static_cast<int>(d.size())).trimmed();
    const QString spanishLeadIn = field(o, 2).trimmed().toLower();
    for (int i = 1; i <= 5; ++i) {
        s.english[i - 1] = englishLeadInClause(d, i, rest) + u'.';
        s.spanish[i - 1] = capitalise(spanishLeadIn + u' ' + PronounsOtherLower()[i - 1].trimmed()
                                      + u' ' + field(o, i + 2).trimmed() + u'.');
    }
    return s;
}

} // namespace

// The group decides how the fields are read, so the sentence and table builders all switch on it.
// A tense outside these cases, such as 0, gives None, and the builders then return empty results.
TenseGroup groupOf(int tense)
{
    if (tense >= 1 && tense <= 7)
        return TenseGroup::Simple;
    if (tense == kImperative)
        return TenseGroup::Imperative;
    if (tense == 8 || tense == 9 || (tense >= 11 && tense <= 16))
        return TenseGroup::ConditionalOrSubjunctive;
    return TenseGroup::None;
}

bool isSubjunctive(int tense)
{
    return tense >= kFirstSubjunctive && tense <= kLastSubjunctive;
}

const std::array<QString, 5> &Pronouns()
{
    static const std::array<QString, 5> table{QStringLiteral("I"), QStringLiteral("You"),
                                              QStringLiteral("He"), QStringLiteral("We"),
                                              QStringLiteral("They")};
    return table;
}

// Must stay in the same person order as Pronouns(), since one index picks the pronoun for both
// languages.
const std::array<QString, 5> &PronounsOther()
{
    static const std::array<QString, 5> table{QStringLiteral("Yo"), QStringLiteral("Tú"),
                                              QStringLiteral("Él"), QStringLiteral("Nosotros"),
                                              QStringLiteral("Ellos")};
    return table;
}

// For use after a lead-in, where the pronoun no longer opens the sentence.
const std::array<QString, 5> &PronounsOtherLower()
{
    static const std::array<QString, 5> table{QStringLiteral("yo"), QStringLiteral("tú"),
                                              QStringLiteral("él"), QStringLiteral("nosotros"),
                                              QStringLiteral("ellos")};
    return table;
}

// One instance for the whole program: loading a set replaces the words and sentences for all its
// users.
Tables &tables()
{
    static Tables shared;
    return shared;
}

Sentences buildSentences(int tense, const QStringList &data, const QStringList &dataOther)
{
    switch (groupOf(tense)) {
    case TenseGroup::Simple:
        return simpleSentences(data, dataOther);
    case TenseGroup::Imperative:
        return imperativeSentences(data, dataOther);
    case TenseGroup::ConditionalOrSubjunctive:
        return leadInSentences(data, dataOther);
    case TenseGroup::None:
        break;
    }
    return {};
}

QString englishTable(int tense, const QStringList &d)
{
    switch (groupOf(tense)) {
    case TenseGroup::Simple:
        return linesPerPerson([&](int i) { return Pronouns()[i - 1] + u' ' + field(d, i + 1); });
    case TenseGroup::Imperative:
        // Four commands and the closing N/A line make five lines, as many as the other groups
        // have.
        return field(d, 2) + QStringLiteral(" (you singular familiar)") + kLineEnd + field(d, 3)
            + QStringLiteral(" (you singular formal)") + kLineEnd + field(d, 4) + kLineEnd + field(d, 5)
            + QStringLiteral(" (you plural)") + kLineEnd + kNotApplicable;
    case TenseGroup::ConditionalOrSubjunctive:
        // Out of its clause an English subjunctive reads as a mistake ("He arrive", "I were"), so
        // its lines keep their lead-in. A conditional stands alone ("He would travel"), and so does
        // the future perfect subjunctive ("He shall have paid"), whose lines the lead-in would push
        // past the table's width.
        if (isSubjunctive(tense) && tense != kFuturePerfectSubjunctive)
            return linesPerPerson([&](int i) { return englishLeadInClause(d, i, field(d, 3).trimmed()); });
        // The English form is the same for all persons here, so field 3 is repeated and only the
        // pronoun changes.
        return linesPerPerson([&](int i) { return Pronouns()[i - 1] + u' ' + field(d, 3); });
    case TenseGroup::None:
        break;
    }
    return {};
}

QString spanishTable(int tense, const QStringList &o)
{
    switch (groupOf(tense)) {
    case TenseGroup::Simple:
        return linesPerPerson([&](int i) { return PronounsOther()[i - 1] + u' ' + field(o, i + 1); });
    case TenseGroup::Imperative:
        return field(o, 2) + kLineEnd + field(o, 3) + kLineEnd + field(o, 4) + kLineEnd + field(o, 5)
            + kLineEnd + kNotApplicable;
    case TenseGroup::ConditionalOrSubjunctive:
        // Starts one field later than the simple tenses, because field 2 holds the lead-in:
        // persons 1 to 5 take fields 3 to 7.
        return linesPerPerson([&](int i) { return PronounsOther()[i - 1] + u' ' + field(o, i + 2); });
    case TenseGroup::None:
        break;
    }
    return {};
}

} // namespace rez

namespace {

using Label = DrillContentForm::Label;

// T5 shows the studied language and T1 the other one, so these names must agree with
// studiesEnglish. Code 1 studies English and has "English" beside T5.
struct LanguageCaptions {
    const char *besideT1;
    const char *besideT5;
};

// Learner codes 1 to 4: the names beside the sentence rows.
std::optional<LanguageCaptions> captionsOf(int learnerCode)
{
    switch (learnerCode) {
    case 1:
        return LanguageCaptions{"Spanish", "English"};
    case 2:
        return LanguageCaptions{"English", "Spanish"};
    case 3:
        return LanguageCaptions{"Inglés", "Español"};
    case 4:
        return LanguageCaptions{"Español", "Inglés"};
    default:
        return std::nullopt;
    }
}

bool studiesEnglish(int learnerCode)
{
    return learnerCode == 1 || learnerCode == 4;
}

// True for codes 2 and 4, and also for codes outside 1 to 4, whose language captions are cleared.
bool showsTranslation(int learnerCode)
{
    return learnerCode != 1 && learnerCode != 3;
}

QString missingSetMessage(int level, int learnerCode)
{
    // Codes 1 and 2 read their messages in English, higher codes in Spanish.
    return learnerCode < 3 ? QStringLiteral("There is no verb set for level %1.").arg(level)
                           : QStringLiteral("No hay ningún grupo de verbos para el nivel %1.").arg(level);
}

} // namespace

REZ::REZ(DrillContentForm &form) : m_form(form) {}

int REZ::currentTense() const
{
    // A caption that is no number gives 0, which belongs to no tense group and so yields no
    // sentences.
    return m_form.caption(Label::CurrentTense).trimmed().toInt();
}

// False covers both a level without a row and a database error, so the caller reports either as a
// missing set.
bool REZ::loadFields(int level)
{
    rez::Tables &t = rez::tables();
    // Cleared first, so that after a failure the labels cannot show words of the set loaded
    // before.
    t.DataWords.clear();
    t.DataOtherWords.clear();
    try {
        data::Recordset rs;
        data::GetRS(QStringLiteral("SELECT V1.* FROM V1 WHERE V1.GrammarLevel=? ORDER BY V1.GrammarLevel;"),
                    rs, {level});
        if (rs.RecordCount() < 1)
            return false;
        rs.MoveFirst();
        // "to eat+eat+eat+eats" becomes a list whose entry 0 is the infinitive; field() counts the
        // same entries from 1.
        t.DataWords = rs.value(QStringLiteral("Data")).toString().split(u'+');
        t.DataOtherWords = rs.value(QStringLiteral("DataOther")).toString().split(u'+');
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void REZ::Populate_KLD_Set()
{
    const int level = m_form.drillLevel();
    if (loadFields(level)) {
        const rez::Tables &t = rez::tables();
        m_phrases = rez::buildSentences(currentTense(), t.DataWords, t.DataOtherWords);
    } else {
        // The empty sentences are published below as well, so nothing of the previous set remains
        // to be drilled. The message is modeless, and the labels are filled while it is open.
        m_phrases = {};
        program_messages::show(missingSetMessage(level, m_form.learnerCode()), false);
    }
    publish(m_phrases.english, m_phrases.spanish);
    // Comes after loading, because the labels read the word lists from the shared tables.
    Populate_KLD_S1_Labels();
}

void REZ::publish(const std::array<QString, 5> &english, const std::array<QString, 5> &spanish)
{
    rez::tables().Phrase = english;
    rez::tables().PhraseOther = spanish;
}

// Position counts from 1 in the order of showing, which after a shuffle is no longer the person.
// Outside 1 to 5 the result is empty, which pairIsBlank counts as blank.
QString REZ::Phrase(int position) const
{
    return position >= 1 && position <= 5 ? rez::tables().Phrase[position - 1] : QString();
}

QString REZ::PhraseOther(int position) const
{
    return position >= 1 && position <= 5 ? rez::tables().PhraseOther[position - 1] : QString();
}

void REZ::setLanguageCaptions(int code)
{
    const rez::Tables &t = rez::tables();
    // value(0) gives an empty string for an empty list, so after a failed load the infinitives are
    // blanked without a special case.
    const QString english = t.DataWords.value(0);
    const QString spanish = t.DataOtherWords.value(0);
    const auto captions = captionsOf(code);
    if (!captions) {
        for (int index : {0, 1, 4, 5})
            m_form.setInfinitiveCaption(index, QString());
        return;
    }
    const bool englishStudied = studiesEnglish(code);
    // Captions 0 and 5 belong to the studied language, 4 and 1 to the other. Code 4 gets the
    // English infinitive in 0 and "Inglés" in 5, the Spanish infinitive in 4 and "Español" in 1.
    m_form.setInfinitiveCaption(0, englishStudied ? english : spanish);
    m_form.setInfinitiveCaption(4, englishStudied ? spanish : english);
    m_form.setInfinitiveCaption(1, QString::fromUtf8(captions->besideT1));
    m_form.setInfinitiveCaption(5, QString::fromUtf8(captions->besideT5));
}

// The studied language's table goes to Infinitive(3); learners with translations also get the
// other language's table in Infinitive(7).
void REZ::setConjugationTables(int code)
{
    const rez::Tables &t = rez::tables();
    const int tense = currentTense();
    const QString english = rez::englishTable(tense, t.DataWords);
    const QString spanish = rez::spanishTable(tense, t.DataOtherWords);
    if (code == 1 || code == 4)
        m_form.setInfinitiveCaption(3, english);
    if (code == 2 || code == 3)
        m_form.setInfinitiveCaption(3, spanish);
    if (code == 2)
        m_form.setInfinitiveCaption(7, english);
    if (code == 4)
        m_form.setInfinitiveCaption(7, spanish);
}

void REZ::Populate_KLD_S1_Labels()
{
    const int code = m_form.learnerCode();
    setLanguageCaptions(code);
    // Phase "1" shows the tables and the studied sentence. In other phases the tables are hidden
    // and keep their old text, so they must be filled again here when practice returns.
    const bool practice = m_form.caption(Label::Phase) == QLatin1String("1");
    if (practice)
        setConjugationTables(code);
    // The second infinitive and table need both practice and a learner with translations: codes 2
    // and 4 see them, 1 and 3 do not.
    const bool otherSide = practice && (code == 2 || code == 4);
    for (int index : {0, 2, 3, 5})
        m_form.setInfinitiveVisible(index, practice);
    for (int index : {4, 6, 7})
        m_form.setInfinitiveVisible(index, otherSide);
    m_form.setVisible(Label::T5, practice);
    // Depends on the learner code alone, so the translation stays on view outside practice, when
    // T5 is hidden.
    m_form.setInfinitiveVisible(1, showsTranslation(code));
    m_form.setVisible(Label::T1, showsTranslation(code));
    m_form.letEventsRun();
}

bool REZ::pairIsBlank(int position) const
{
    return Phrase(position).trimmed().isEmpty() || PhraseOther(position).trimmed().isEmpty();
}

// The index is the caller's own counter: blank imperative pairs move it forward, so the caller
// continues from the pair actually shown.
void REZ::Populate_KLD_Record(int &index)
{
    const bool imperative = currentTense() == rez::kImperative;
    // Shuffled only as the first pair of phase 2 is asked for, so that one order holds for the
    // whole round. An imperative keeps the order of its persons, with the empty fifth pair at the
    // end.
    if (m_form.caption(Label::Phase) == QLatin1String("2") && index == 1 && !imperative)
        ShufflePhrases();
    if (imperative) {
        // Stops at 5 without testing it, so the check below decides about the last pair. With
        // pairs 4 and 5 blank, index 4 becomes 5 and the routine returns with the captions
        // unchanged.
        while (index >= 1 && index < 5 && pairIsBlank(index))
            ++index;
        if (pairIsBlank(index))
            return;
    }
    if (index < 1 || index > 5)
        return;
    const int code = m_form.learnerCode();
    if (code < 1 || code > 4)
        return;
    const bool english = studiesEnglish(code);
    // The studied language goes to T5 and the other to T1, matching the names set by
    // setLanguageCaptions.
    m_form.setCaption(Label::T5, english ? Phrase(index) : PhraseOther(index));
    m_form.setCaption(Label::T1, english ? PhraseOther(index) : Phrase(index));
}

// Works from m_phrases, not from the published tables, so repeated shuffles do not build on each
// other. Both languages move by the same order, which keeps every sentence beside its translation.
void REZ::ShufflePhrases()
{
    person_order::ShuffleOrder();
    person_order::Order order = person_order::shared().PersonOrder;
    // An order with a repeated or missing number would leave one position empty, and one out of
    // range would index past the arrays; the plain order is used instead.
    if (!person_order::isPermutation(order))
        order = {1, 2, 3, 4, 5};
    std::array<QString, 5> english, spanish;
    for (int person = 1; person <= 5; ++person) {
        // The order gives the position for each person: with {3, 1, 5, 2, 4} person 1 is shown
        // third and person 2 first. The subtraction turns positions 1 to 5 into indexes 0 to 4.
        const auto position = static_cast<size_t>(order[static_cast<size_t>(person - 1)] - 1);
        english[position] = m_phrases.english[static_cast<size_t>(person - 1)];
        spanish[position] = m_phrases.spanish[static_cast<size_t>(person - 1)];
    }
    publish(english, spanish);
}

} // namespace kld
