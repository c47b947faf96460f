#pragma once
// The drill form under test: a learner of a learner code at a level, the drill opened for them with
// its timers stopped (the test calls their ticks), a stand-in for the logon screen it returns to,
// and a record of the programs it starts through the launcher.
#include "drill_form.h"
#include "kld_fixture.h"
#include "launcher.h"

#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace kld::test {

class DrillTest : public KldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Learner {
        long code = 1;
        int level = 1;
        long tenseLimit = 16;
        bool compliments = false;
    };
    // Adds the learner (user 7), makes them the last user and opens the drill; nothing has ticked.
    S1 *open(const Learner &learner);
    S1 *open(long code, int level = 1) { return open(Learner{code, level}); }
    // Opens the drill for whoever the hand-over row names, the data as it stands.
    S1 *load();

    // Closes the drill (if still open), lets it go and removes the learner, for a test that opens it
    // again.
    void leave(S1 *drill);
    // The deferred deletes of unloaded forms.
    static void settle();

    // Runs the start-up tick and presents the first sentence.
    void start(S1 *drill);
    // Runs the ticks of the presentation that is armed, up to the open boxes.
    void present(S1 *drill);
    // Types the words into the shown boxes from firstBox on, each followed by Enter, as a learner does.
    void type(S1 *drill, const QStringList &words, int firstBox = 1);
    // Types the sentence on screen right and presents the next one.
    void answerRight(S1 *drill);
    // Answers the rest of the set right, both phases, up to the next set (or the course's end).
    void finishSet(S1 *drill);

    static void key(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {});
    static void typeText(QLineEdit *box, const QString &text);

    QVariant userColumn(const char *column);
    // The program names and arguments started so far ("KLDE.lge Gram_I speak").
    QStringList startedRequests() const;
    QStringList programMessages() const;   // texts of the message boxes shown and still open

    QWidget *logon = nullptr;             // the logon screen's stand-in
    QList<launcher::Start> starts;

private:
    launcher::Launcher m_previousLauncher;
};

} // namespace kld::test
