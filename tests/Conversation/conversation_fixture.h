#pragma once
// The conversation program under test: its own course folder and data file with one learner, its
// pictures, the built resource program KLDRES in SRC/, stand-ins for the other programs it starts
// (they log their starts), sound written to a file at once with a trace to read back, and the
// message boxes it shows, answered and recorded.
#include "lesson_form.h"
#include "support/data_fixture.h"
#include "support/scoped_env.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <ostream>

// Texts print as text in the tests' messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kld::test {

inline constexpr long kLearnerId = 7;
inline const QString kLearnerName = QStringLiteral("Ana López");

class ConversationTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The learner (kLearnerId) with a learner code, named in the hand-over row.
    void addLearner(long learnerCode);
    void setLearnerColumn(const QString &column, const QVariant &value);
    QVariant learnerColumn(const QString &column) const;
    // The learner's whole row as stored, every column.
    QVariantList learnerRow() const;
    void setHandOver(const QVariant &lastUserName, const QVariant &userId);

    // SRC/<name>.lge becomes the stand-in program (stub/main.cpp); its behaviour by setting.
    void installStub(const QString &name);
    void setStub(const QString &name, const char *key, const QByteArray &value);
    // SRC/KLDRES.lge: the built resource program.
    void installResourceProgram();
    // SRC/tmp becomes a link to the folder elsewhere, which gets a file of that name holding "not
    // the course's"; the file's path, or an empty text when the link could not be made.
    static QString linkTempFolderTo(const QString &elsewhere, const QString &fileName);
    // The programs started since, one a line: the name, then "|" and each argument.
    QStringList starts() const;
    // The recordings played since (the names as stored, upper case), in order.
    QStringList traced() const;
    // From now on the recordings played go to the start log as they are traced, so that starts()
    // holds the pauses the program waits out itself ("$10MS") among the programs it starts.
    void traceIntoStarts();

    // The texts of the message boxes shown meanwhile, in order (each answered with Enter: OK).
    QStringList shownBoxes() const { return m_boxes; }

    QTemporaryDir work;

private:
    void endStubs();
    void answerBoxes();
    QStringList m_boxes;
    QTimer *m_boxWatch = nullptr;

    ScopedEnv m_driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv m_noDelay{"SDL_DISKAUDIODELAY", "0"};
    ScopedEnv m_samples{"SDL_DISKAUDIOFILE", "/dev/null"};
    ScopedEnv m_trace{"KLD_SOUND_TRACE", QFile::encodeName(work.filePath(QStringLiteral("trace.txt")))};
    ScopedEnv m_stubLog{"KLDC_STUB_LOG", QFile::encodeName(work.filePath(QStringLiteral("starts.txt")))};
    QList<QByteArray> m_stubSettings;
};

// Closes every loaded form and runs the deferred deletes.
void closeAllForms();

// The form as the learner sees it: at least `atLeast` controls shown besides the background, each
// within the form, none over another, every label's text within its label.
void expectReadableAndApart(const QWidget &form, int atLeast);

// A lesson form as the routines meet it: the base's controls, the sentence it was asked to speak.
class LessonUnderTest : public conversation::LessonForm {
public:
    explicit LessonUnderTest(const QString &name = QStringLiteral("Practice"),
                             int heightTwips = kDefaultHeightTwips)
        : LessonForm(name, heightTwips)
    {
    }
    bool SpeakPhrase(const QString &language) override
    {
        spoken << language;
        return false;
    }
    QStringList spoken;
};

} // namespace kld::test
