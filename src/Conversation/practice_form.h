#pragma once
// Practice, the self-paced phase of the conversation course. From the learner's level it puts one
// sentence at a time on the screen, speaks it (with "$Translation" and the translation for learners
// who get translations), splits it into its words and repeats it word by word AutoRepetitions
// times. Next (Enter, space) goes on, Previous goes back, a click on a row says that row's sentence
// again and a click on a word says the word. After sentence 5 of level 20 it says that this was the
// last item, and the next Next returns to the menu. Nothing is typed or scored and its steps write
// nothing to the data file.
//
// Buttons: BtnRestart(0) Previous, (1) Close, (2) Listen/Next, (3) Help. Button 2's Tag is its state:
//   "Listen"    the next sentence is being prepared: every button click is ignored
//   "BtnPause"  a step back is being prepared
//   "BtnHelp"   the help prompt plays
//   "BtnNext"   the sentence is done: Next goes on
//   "AllDone"   the last item has been announced: Next returns to the menu
//   "LastItem"  the last sentence was heard again after a row click: Next does nothing until Help
// Button 0's Tag "GetPreviousRecord" marks a step back within a level until the sentence is spoken.
//
// Timers: Timer1 "Startup" shows the form (and unloads the menu); Timer2 "PlayWave" puts the
// sentence on the form, "FieldsShow" speaks it; Timer3 "$ClickNext" repeats the words and offers
// Next, "SpeakParsedWords" repeats them after a row click.
#include "lesson_form.h"

namespace kld::conversation {

class Practice : public LessonForm {
    Q_OBJECT
public:
    explicit Practice(QWidget *parent = nullptr);

    // The current sentence: "None" for the sentence and, for learners who get translations, its
    // translation; a row's language name for that row's sentence alone. True when a translation
    // followed.
    bool SpeakPhrase(const QString &language) override;

    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void BtnRestart_Click(int index) override;
    bool Form_KeyDown(QKeyEvent *event) override;

    // The words as the word player gets them (the sentence without its closing mark and without an
    // opening "¡" or "¿").
    QString repeatText() const { return RepeatText; }

private:
    void GoToRecord(const QString &action);
    void ShowRecord();
    void ParseWords();
    void StartWordRepeat(bool quick);
    void RepeatWords();
    bool IsLastSentence() const;
    bool IsEnglish() const;
    void ClearHint();
    void PlayPracticeHelp();
    void showLastItem();
    int number(const QLabel *label) const;
    void showMessage(const QString &text);

    QString SentenceKey;
    QString TranslationKey;
    QString TranslationPlayer;
    QString RepeatText;
};

} // namespace kld::conversation
