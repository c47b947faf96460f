#pragma once
// The word-drop game under test: its own course folder and data file, its resource bundle, sound
// written to a file at once with the sound trace, and the programs it starts installed into SRC/
// as stand-ins that record each start and then run the real player (the main program KLD only
// records). Message boxes are answered as they open.
#include "support/data_fixture.h"
#include "support/scoped_env.h"

#include "word_drop_form.h"
#include "zz_timer.h"

#include <QJsonObject>
#include <QMessageBox>
#include <QStringList>
#include <QVariant>

#include <ostream>
#include <vector>

// Texts in test messages as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kld::test {

// One start of a program by the game.
struct Launch {
    QString program;
    QString style;
    QStringList arguments;
    bool operator==(const Launch &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Launch &launch);

class WordDropTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A learner of the Users table, and the hand-over row naming a learner.
    void addLearner(long id, const QString &fullName, long learnerCode = 1);
    void setUserColumn(long id, const QString &column, const QVariant &value);
    QVariant userColumn(long id, const QString &column) const;
    void handOver(const QVariant &userId, const QVariant &fullName = QStringLiteral("Ann Lee"));
    // Keeps the levels 1 to highest of the WordDrop table and drops the others.
    void keepLevels(int highest);

    // The game as the program starts it; nullptr when it ended at once. Its timer runs only when the
    // test runs a step (tick()).
    worddrop::WordDrop *startGame();
    // The learner (code, level) at the first word of the level, with the clock at a fixed second.
    worddrop::WordDrop *playLevel(long code, int level, int second = 30);
    // The loaded idle monitor, whose ticks run only when the test runs them; nullptr when none.
    worddrop::ZzTimer *monitor() const;
    // Runs the timer's next step (which must be armed) and returns its state word.
    QString tick(worddrop::WordDrop *game);
    // Runs the timer's steps up to and including the one with that state word (at most limit steps).
    void tickThrough(worddrop::WordDrop *game, const QString &tag, int limit = 20);
    // The label that holds the word the game waits for; 0 when none does.
    int rightLabel(const worddrop::WordDrop *game) const;
    // Drops the right word and runs the step that follows.
    void dropRightWord(worddrop::WordDrop *game);
    // Plays the rest of the level in play to its end ("LevelFinished" run).
    void finishLevel(worddrop::WordDrop *game);

    QStringList soundTrace() const;
    void clearSoundTrace();
    std::vector<Launch> launches() const;
    // The starts recorded once there are at least count of them (the game does not wait for every
    // program it starts), or after a few seconds.
    std::vector<Launch> launchesOnceThere(size_t count) const;
    void clearLaunches();

    // Answers the next message boxes as they open with these buttons; their texts and icons are
    // kept in boxTexts and boxIcons.
    void answerBoxes(QList<QMessageBox::StandardButton> answers);
    QStringList boxTexts;
    QList<QMessageBox::Icon> boxIcons;

    // Only the real picture player in SRC/, started without a stand-in: no other player is found,
    // so the game says no words and numbers (for runs of many words).
    void onlyThePicturePlayer();

    // The stand-ins: behaviour of a program ($KLD_TEST_PLAYER_<NAME>, launcher/main.cpp).
    void setPlayerBehaviour(const QString &program, const QString &behaviour);

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

// Deletes every top-level form and runs the deferred deletes.
void closeAllForms();

} // namespace kld::test
