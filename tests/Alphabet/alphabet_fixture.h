#pragma once
// The alphabet program under test: a private course folder with a fresh data file, KLDA's
// pictures, a private caption folder, a stand-in main program that notes how it was started, and
// the program's outside effects recorded: its KLDAF requests (nothing is played), the pointer's
// targets, its system message boxes and its message boxes (answered as they open).
//
// The form's timers never fire by themselves here: tests drive their steps (tick(), runUntil()).
#include "support/data_fixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace kld::alphabet {
class Alphabet;
}

namespace kld::test {

inline const QString kAlphabetProgram = QStringLiteral(KLD_ALPHABET_PROGRAM);
inline const QString kAlphabetBundle = QStringLiteral(KLD_ALPHABET_BUNDLE);
inline const QString kAlphabetPlayerBundle = QStringLiteral(KLD_ALPHABET_PLAYER_BUNDLE);

// A system message box as it was shown.
struct SystemBox {
    QString title;
    QString text;
    int icon = 0; // QMessageBox::Icon
};

// A message box of the course as it opened.
struct CourseBox {
    QString text;
    QString caption;
    bool singleButton = false;
    bool hasPicture = false;
    QString cancelWord;
};

class AlphabetTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addLearner(qint64 id, const QString &fullName, const QVariant &learnerCode);
    void setLastUserName(const QVariant &name);
    // The form made and loaded as the start routine does (not shown); its timers stay still.
    alphabet::Alphabet *load();
    // A learner of this code has logged on last, and the form is loaded for them.
    alphabet::Alphabet *start(long learnerCode, const QString &fullName = QStringLiteral("Ann Lee"));

    // Runs the step of the timer that is armed (the start-up's, the run's, then the letters');
    // false when none is.
    static bool tick(alphabet::Alphabet *form);
    // Runs steps until `done` holds or no timer is armed; true when `done` holds.
    static bool runUntil(alphabet::Alphabet *form, const std::function<bool()> &done, int maxSteps = 2000);
    // Runs the start-up and the run until `letter` has been presented (its "ShowPic" step pending).
    bool runUntilPresented(alphabet::Alphabet *form, const QString &letter);

    // The times the stand-in main program was started, each as its argument list "[a|b]".
    QStringList mainProgramStarts(int expected) const;
    void removeMainProgram();

    QStringList requests;     // KLDAF's requests, in order
    QList<int> pointerTargets;
    QList<SystemBox> systemBoxes;
    QList<CourseBox> boxes;   // answered with their first button

private:
    QString m_startLog;
    qint64 m_nextId = 7;
};

// Shown on its form (the form itself is not shown in these tests).
inline bool shown(const QWidget *control)
{
    return !control->isHidden();
}

// Unloads every form and runs the deferred deletions.
void unloadAll();

} // namespace kld::test
