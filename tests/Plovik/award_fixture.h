#pragma once
// The award under test: its own course folder and data file, its pictures, its music in SRC/, a
// private caption folder, a sound trace, a fixed date, and message boxes answered from a list.
#include "certificate_test_support.h"
#include "support/data_fixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QMessageBox;

namespace kld::award {
class Yeehaa;
}

namespace kld::test {

inline const QString kAwardProgram = QStringLiteral(KLD_AWARD_PROGRAM);
inline const QString kAwardBundle = QStringLiteral(KLD_AWARD_BUNDLE);
inline const QString kAwardMusic = QStringLiteral(KLD_AWARD_MUSIC);

// One box ShowMessage showed.
struct ShownMessage {
    QString title;
    QString text;
    int icon = 0;          // QMessageBox::Icon
    int buttons = 0;       // QMessageBox::StandardButtons
    int defaultButton = 0; // QMessageBox::StandardButton
};

class AwardTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    award::Yeehaa *start(const QStringList &arguments = {QStringLiteral("KLDPlovik")});

    void addUser(qint64 id, const QString &fullName, const QVariant &learnerCode);
    void setLastUserName(const QVariant &name);
    QStringList soundTrace() const;
    QString pdfPath() const;

    // The next boxes are answered by these standard buttons (QMessageBox::Yes, ...), in turn. With
    // no answer left, a box is shown and `during` runs while it is open (a test presses Esc, or the
    // program ends meanwhile); the box then answers with the button that closed it.
    QList<int> answers;
    std::function<void(QMessageBox &)> during;
    QList<ShownMessage> shown;
};

} // namespace kld::test
