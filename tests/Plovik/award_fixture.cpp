/*
 * Wraps award runs in a controlled setting: set-up fixes the date, the sound trace and the message
 * boxes, and tear-down takes those settings back in reverse spirit, forms first. Message boxes
 * pass through one hook that logs them in `shown` and then either takes a scripted answer or opens
 * the box for `during`. The row helpers write what the award reads while starting, so a test calls
 * them before start().
 */
#include "award_fixture.h"

#include "award_main.h"
#include "certificate_test_support.h"
#include "certificate_clock.h"
#include "certificate_print.h"
#include "child_client.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/forms/loaded_forms.h"
#include "show_message.h"
#include "yeehaa.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace kld::test {

void AwardTest::SetUp()
{
    DataFileTest::SetUp();
    isolateCaptions();
    forms::resetProgramEnded();
    award::state() = award::AwardState();
    certificate::setToday(QDate(2026, 12, 16));
    ASSERT_TRUE(platform::useResourceBundle(kAwardBundle));
    ASSERT_TRUE(QFile::copy(kAwardMusic, certificate::musicPath()));
    qputenv(platform::kSoundTraceVariable, QFile::encodeName(course.path() + QStringLiteral("/trace.txt")));
    qputenv("SDL_AUDIODRIVER", "dummy");
    // Shut down after the variables are set, because SDL picks its audio driver when its audio is
    // initialised.
    platform::shutdownSound();
    award::setMessageBoxRunner([this](QMessageBox &box) {
        const QPushButton *defaultButton = box.defaultButton();
        // Logged before it is answered, so boxes that a scripted answer keeps off the screen are
        // counted too.
        shown.append({box.windowTitle(), box.text(), int(box.icon()), int(box.standardButtons()),
                      defaultButton ? int(box.standardButton(const_cast<QPushButton *>(defaultButton))) : 0});
        if (!answers.isEmpty())
            return answers.takeFirst();
        // show() returns at once, unlike exec(), so `during` runs with the box open; a box nobody
        // clicked answers NoButton.
        box.show();
        if (during)
            during(box);
        return box.clickedButton() ? int(box.standardButton(box.clickedButton())) : int(QMessageBox::NoButton);
    });
}

void AwardTest::TearDown()
{
    unloadAll();
    // The hook captures this fixture, so it must not outlive it.
    award::setMessageBoxRunner({});
    certificate::setPrinterDialog({});
    certificate::setToday(std::nullopt);
    qunsetenv(certificate::kPrintPdfVariable);
    qunsetenv(platform::kSoundTraceVariable);
    platform::shutdownSound();
    forms::resetProgramEnded();
    DataFileTest::TearDown();
}

award::Yeehaa *AwardTest::start(const QStringList &arguments)
{
    return award::Main(arguments);
}

void AwardTest::addUser(qint64 id, const QString &fullName, const QVariant &learnerCode)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = id;
    rs["FullName"] = fullName;
    // The first word plus a blank: "José Muñoz Peña" is stored as "José ".
    rs["UserName"] = fullName.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
    rs["LearningLanguage"] = learnerCode;
    rs.Update();
}

void AwardTest::setLastUserName(const QVariant &name)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs["LastUserName"] = name;
    rs.Update();
}

QStringList AwardTest::soundTrace() const
{
    return traceLines(course.path() + QStringLiteral("/trace.txt"));
}

QString AwardTest::pdfPath() const
{
    return course.path() + QStringLiteral("/award.pdf");
}

} // namespace kld::test
