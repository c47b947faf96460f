#pragma once
// Conversation, the listening form, as it stands until the listening itself is built: it reads the
// learner, shows its background with the Close button, takes over from the menu and hands back on
// Close or Esc.
#include "lesson_form.h"

namespace kld::conversation {

class ListeningStandIn : public LessonForm {
    Q_OBJECT
public:
    static constexpr int kHeightTwips = 10005;

    explicit ListeningStandIn(QWidget *parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    bool SpeakPhrase(const QString &language) override;
    void BtnRestart_Click(int index) override;
    bool Form_KeyDown(QKeyEvent *event) override;
};

} // namespace kld::conversation
