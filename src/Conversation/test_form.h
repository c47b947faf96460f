#pragma once
// Test, the form the program opens on. This stand-in reads the learner, shows the learner's level
// with its first sentence, and hands back on Esc; the dictation test itself is not here yet.
#include "lesson_form.h"

namespace kld::conversation {

class Test : public LessonForm {
    Q_OBJECT
public:
    explicit Test(QWidget *parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    bool SpeakPhrase(const QString &language) override;
    void BtnRestart_Click(int index) override;
    bool Form_KeyDown(QKeyEvent *event) override;
};

} // namespace kld::conversation
