#pragma once
// A main program under test: its own course folder and data file, its resource bundle, a private
// caption folder, sound written to a file at once, and a sound trace to read back.
#include "support/data_fixture.h"

#include <QImage>
#include <QStringList>
#include <QVariant>

class QLabel;

namespace kld::test {

class KldTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addUser(long id, const QString &fullName, bool admin = false, long learnerCode = 1);
    void setUserColumn(long id, const QString &column, const QVariant &value);
    void setPrefs(const QVariant &lastUserName, const QVariant &userId);
    QStringList soundTrace() const;
    void clearSoundTrace();

    // Answers the next message boxes as they open by clicking these labels (0 OK of a question,
    // 1 Cancel, 2 the single OK), and records their texts in boxTexts and whether each was kept
    // above other programs' windows in boxesAbove.
    void answerBoxes(QList<int> clicks);
    QStringList boxTexts;
    QList<bool> boxesAbove;
    // The texts of the message boxes open now.
    static QStringList openBoxTexts();
    // Whether the label shows the named picture of the program's resources over its contents.
    static bool showsPicture(QLabel *label, const QString &name);
};

// What a picture label shows over its contents: its pixmap, or what its streamed picture paints.
QImage shownPicture(QLabel *label);

// Closes every loaded form and runs the deferred deletes.
void closeAllForms();

} // namespace kld::test
