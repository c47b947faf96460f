#pragma once
// The base of the three lesson forms (the test, practice and listening forms): the conversation
// frame (conversation_form.h) with the two sentence rows, the words of the sentence, the header, the
// note of the translation and the hidden labels that hold a lesson's state, all reached by name by
// the shared routines (form_ops.h, level_text.h, conns.h):
//
//   target row        Speaker(5), Infinitive(5) (the language studied), T5 (the sentence)
//   translation row   Speaker(1), Infinitive(1), T1; shown for learners who get translations
//   words             Z(1) to Z(7), one word of T5 each, between the rows; Line1 under the rows
//   note              Arrow and LabIdiom, under the rows
//   header            LabHeader(1) "Maximum Level" MaxLevel / LabHeader(2) "Active Level" Level(1)
//                     LabHeader(3) "Sentence" SortOrder LabHeader(4) "of" MaxSortOrder
//   hidden            Phase, FilePrefix, IsAdmin, SkipRewards, AltTranslation, TempTranslation
//
// A derived form speaks its current sentence in SpeakPhrase, which the row clicks reach through
// SpeakInfinitive; it overrides the handlers it handles otherwise.
#include "conversation_form.h"

namespace kld::conversation {

class LessonForm : public ConversationForm {
    Q_OBJECT
public:
    static constexpr int kWords = 7;
    static constexpr int kDefaultHeightTwips = 10095;

    LessonForm(const QString &name, int heightTwips = kDefaultHeightTwips, QWidget *parent = nullptr);

    // Speaks the current sentence: language is a language name as a row's Infinitive label shows it,
    // or "None" for the sentence followed by its translation. True when a translation followed.
    virtual bool SpeakPhrase(const QString &language) = 0;

    // Row and word clicks and hints, as every lesson form has them unless it says otherwise: a row
    // (its language name, its speaker or its sentence) is spoken by SpeakInfinitive, a word by
    // SpeakWord; the hints are the shared routines'.
    virtual void Infinitive_Click(int index);
    virtual void Speaker_Click(int index);
    virtual void T1_Click();
    virtual void T5_Click();
    virtual void Z_Click(int index);
    virtual void Infinitive_MouseMove(int index);
    virtual void Speaker_MouseMove(int index);
    virtual void T_MouseMove(int index);
    virtual void Z_MouseMove(int index);

    // The header's words LabHeader(1) to LabHeader(4) in the learner's interface.
    void setHeaderWords();

    // True once LoadUserSettings has written the learner's language names (the design caption
    // "Lang" is gone); a lesson form calls EndWithoutLearner() otherwise.
    bool learnerFound() const;

    // The row controls by index 1 or 5.
    QLabel *speaker(int index) const { return index == 1 ? Speaker[0] : Speaker[1]; }
    QLabel *infinitive(int index) const { return index == 1 ? Infinitive[0] : Infinitive[1]; }
    QLabel *sentence(int index) const { return index == 1 ? T1 : T5; }

    // Controls. Two-element arrays hold index 1 and index 5; Z and LabHeader hold 1..n at n - 1.
    std::array<QLabel *, 2> Speaker{};
    std::array<QLabel *, 2> Infinitive{};
    QLabel *T1 = nullptr;
    QLabel *T5 = nullptr;
    std::array<QLabel *, kWords> Z{};
    QWidget *Line1 = nullptr;
    QLabel *Arrow = nullptr;
    QLabel *LabIdiom = nullptr;
    std::array<QLabel *, 4> LabHeader{};
    QLabel *MaxLevel = nullptr;
    QLabel *SortOrder = nullptr;
    QLabel *MaxSortOrder = nullptr;
    QLabel *Phase = nullptr;
    QLabel *FilePrefix = nullptr;
    QLabel *IsAdmin = nullptr;
    QLabel *SkipRewards = nullptr;
    QLabel *AltTranslation = nullptr;
    QLabel *TempTranslation = nullptr;

    // Where the rows stand (pixels from the top), for the forms that lay out more controls.
    static constexpr int kTargetRowTop = 268;
    static constexpr int kWordsTop = 322;
    static constexpr int kTranslationRowTop = 430;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLessonControls();
    void createRow(int slot, int index, int top);
    void createHeader();
};

} // namespace kld::conversation
