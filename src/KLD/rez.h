#pragma once
// The verb-drill content: one verb set (a row of V1) becomes five sentences in English and their
// Spanish twins, the infinitives, the two conjugation tables and the language names of the drill
// form; the sentences are handed to the form one at a time, in a shuffled person order in the test
// phase.
#include <QString>
#include <QStringList>

#include <array>

namespace kld {

// The controls of the drill form that the content reads and writes, and the two shared values it
// needs. The drill form implements it; tests fill it.
class DrillContentForm {
public:
    // Hidden state labels (CurrentTense, Phase, LabTense) and the two sentence labels.
    enum class Label { CurrentTense, Phase, LabTense, T5, T1 };

    virtual ~DrillContentForm() = default;
    virtual QString caption(Label label) const = 0;
    virtual void setCaption(Label label, const QString &text) = 0;
    virtual void setVisible(Label label, bool visible) = 0;
    // Infinitive(0..7): infinitives, language names, braces and conjugation tables.
    virtual void setInfinitiveCaption(int index, const QString &text) = 0;
    virtual void setInfinitiveVisible(int index, bool visible) = 0;
    // LearnerCode and DrillLevel of the program.
    virtual int learnerCode() const = 0;
    virtual int drillLevel() const = 0;
    // Lets pending window events run so the labels paint.
    virtual void letEventsRun();
};

namespace rez {

inline constexpr int kImperative = 10;
inline constexpr int kFirstSubjunctive = 11;
inline constexpr int kFuturePerfectSubjunctive = 16;
inline constexpr int kLastSubjunctive = kFuturePerfectSubjunctive;

enum class TenseGroup { Simple, Imperative, ConditionalOrSubjunctive, None };
TenseGroup groupOf(int tense);
bool isSubjunctive(int tense);

const std::array<QString, 5> &Pronouns();
const std::array<QString, 5> &PronounsOther();
const std::array<QString, 5> &PronounsOtherLower();

// Shared by every REZ object for the life of the program: the fields of the last set loaded and
// the published sentence of each position (what Phrase1 ... Phrase5Other return).
struct Tables {
    QStringList DataWords;
    QStringList DataOtherWords;
    std::array<QString, 5> Phrase;
    std::array<QString, 5> PhraseOther;
};
Tables &tables();

// The sentences of one set in person order (entries 0 to 4 for persons 1 to 5).
struct Sentences {
    std::array<QString, 5> english;
    std::array<QString, 5> spanish;
};
// Builds the sentences of a tense from the fields of Data and DataOther.
Sentences buildSentences(int tense, const QStringList &data, const QStringList &dataOther);

// The conjugation tables of the practice phase, lines ending in CR LF.
QString englishTable(int tense, const QStringList &data);
QString spanishTable(int tense, const QStringList &dataOther);

} // namespace rez

class REZ {
public:
    explicit REZ(DrillContentForm &form);

    // Puts the sentence pair of position index (1 to 5) into T5 and T1. In the imperative a
    // position without a sentence is skipped, which moves index on (never beyond 5).
    void Populate_KLD_Record(int &index);
    // Infinitives, conjugation tables, language names and their visibility.
    void Populate_KLD_S1_Labels();
    // Loads the verb set of the form's level for the tense in CurrentTense and builds its sentences.
    void Populate_KLD_Set();

    QString Phrase(int position) const;
    QString PhraseOther(int position) const;
    QString Phrase1() const { return Phrase(1); }
    QString Phrase2() const { return Phrase(2); }
    QString Phrase3() const { return Phrase(3); }
    QString Phrase4() const { return Phrase(4); }
    QString Phrase5() const { return Phrase(5); }
    QString Phrase1Other() const { return PhraseOther(1); }
    QString Phrase2Other() const { return PhraseOther(2); }
    QString Phrase3Other() const { return PhraseOther(3); }
    QString Phrase4Other() const { return PhraseOther(4); }
    QString Phrase5Other() const { return PhraseOther(5); }

private:
    // Rearranges the sentences as built into the order that ShuffleOrder picks.
    void ShufflePhrases();
    void publish(const std::array<QString, 5> &english, const std::array<QString, 5> &spanish);
    void setLanguageCaptions(int learnerCode);
    void setConjugationTables(int learnerCode);
    bool loadFields(int level);
    int currentTense() const;
    bool pairIsBlank(int position) const;

    DrillContentForm &m_form;
    rez::Sentences m_phrases;
};

} // namespace kld
