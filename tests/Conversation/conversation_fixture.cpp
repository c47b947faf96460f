#include "conversation_fixture.h"

#include "form_ops.h"

#include "conversation_state.h"
#include "requests.h"

#include "platform/form_timer.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include <csignal>

namespace kld::test {

namespace {

// A file that cannot be opened reads as no lines, so a log nobody has written to yet gives an
// empty list. Skipping empty parts drops the piece after the final newline.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// QFile::link does not replace an existing name, so the old entry goes first; this lets a test
// install the same program twice.
bool link(const QString &target, const QString &linkPath)
{
    QFile::remove(linkPath);
    return QFile::link(target, linkPath);
}

} // namespace

void closeAllForms()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->deleteLater();
    // processEvents alone does not run deferred deletes, so they are sent explicitly, for all
    // receivers, before the remaining events are handled.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void expectReadableAndApart(const QWidget &form, int atLeast)
{
    const QWidget *background = forms::control(&form, QStringLiteral("FormPic"));
    QList<QWidget *> shown;
    // Direct children only: their geometry is in the form's coordinates, so it can be compared
    // with form.rect() and with each other. isVisibleTo also works while the form itself is not
    // shown.
    for (QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != background && control->isVisibleTo(&form))
            shown << control;
    }
    ASSERT_GE(shown.size(), atLeast);
    for (QWidget *control : shown) {
        EXPECT_TRUE(form.rect().contains(control->geometry())) << control->objectName().toStdString();
        for (QWidget *other : shown) {
            // The name order has each pair compared once. Controls that merely touch pass: one at
            // x 0 with width 100 ends at pixel 99, so a neighbour at x 100 does not intersect it.
            if (other != control && control->objectName() < other->objectName()) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->objectName().toStdString() << " and " << other->objectName().toStdString();
            }
        }
        auto *label = qobject_cast<QLabel *>(control);
        if (!label || label->text().isEmpty())
            continue;
        // The room the text needs, its padding included, within the label's size.
        const QSize needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                               : label->sizeHint();
        // For a wrapping label the needed width is its own width, so only the height can fail.
        EXPECT_LE(needed.width(), label->width()) << label->objectName().toStdString() << ": " << label->text().toStdString();
        EXPECT_LE(needed.height(), label->height()) << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
}

void ConversationTest::SetUp()
{
    ASSERT_TRUE(work.isValid());
    DataFileTest::SetUp();
    conversation::state() = conversation::ConversationState();
    conversation::forgetShownPictureFailures();
    forms::resetProgramEnded();
    ASSERT_TRUE(platform::useResourceBundle(QStringLiteral(KLDC_BUNDLE)));
    // Closes sound left open by an earlier test, so that the next recording opens it under this
    // fixture's SDL settings, which were set when its members were constructed.
    platform::shutdownSound();
    m_boxWatch = new QTimer;
    QObject::connect(m_boxWatch, &QTimer::timeout, [this] { answerBoxes(); });
    // The timer fires only while events are processed, which includes the loop a modal box runs,
    // so a box is answered without the test regaining control.
    m_boxWatch->start(20);
}

void ConversationTest::TearDown()
{
    // The watch goes first, so no box is answered or recorded while the forms are being closed.
    delete m_boxWatch;
    m_boxWatch = nullptr;
    endStubs();
    closeAllForms();
    conversation::waitBounds() = conversation::WaitBounds();
    conversation::state() = conversation::ConversationState();
    forms::resetProgramEnded();
    for (const QByteArray &name : m_stubSettings)
        qunsetenv(name.constData());
    DataFileTest::TearDown();
}

QString ConversationTest::linkTempFolderTo(const QString &elsewhere, const QString &fileName)
{
    const QString theirs = elsewhere + QLatin1Char('/') + fileName;
    QFile planted(theirs);
    if (!planted.open(QIODevice::WriteOnly) || planted.write("not the course's") < 0)
        return {};
    planted.close();
    // The link needs the folder's own name, so the folder must be gone before it can be made.
    QDir(platform::tempFolder()).removeRecursively();
    return QFile::link(elsewhere, platform::tempFolder()) ? theirs : QString();
}

void ConversationTest::endStubs()
{
    // Only a stand-in still running (its process id not yet taken by another program).
    const QString stub = QFileInfo(QStringLiteral(KLDC_STUB_PROGRAM)).canonicalFilePath();
    for (const QString &pid : linesOf(work.filePath(QStringLiteral("starts.txt.pids")))) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == stub)
            ::kill(pid_t(pid.toLongLong()), SIGKILL);
    }
}

void ConversationTest::addLearner(long learnerCode)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users"), rs);
    rs.AddNew();
    rs["UserID"] = qlonglong(kLearnerId);
    rs["FullName"] = kLearnerName;
    rs["UserName"] = kLearnerName;
    rs["LearningLanguage"] = qlonglong(learnerCode);
    rs.Update();
    // The cast is needed because a plain long converts ambiguously to QVariant.
    setHandOver(kLearnerName, qlonglong(kLearnerId));
}

// Edits the row addLearner made, so that must have been called first.
void ConversationTest::setLearnerColumn(const QString &column, const QVariant &value)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(kLearnerId)});
    rs[column] = value;
    rs.Update();
}

QVariant ConversationTest::learnerColumn(const QString &column) const
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(kLearnerId)});
    // An invalid value means there is no such learner; the dictation fixture's load relies on this
    // to choose between adding and changing the row.
    return rs.RecordCount() > 0 ? rs.value(column) : QVariant();
}

QVariantList ConversationTest::learnerRow() const
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), rs, {qlonglong(kLearnerId)});
    QVariantList values;
    for (const QString &field : rs.fieldNames())
        values << rs.value(field);
    return values;
}

// Keeps a single hand-over row: the first call adds it, later calls overwrite it.
void ConversationTest::setHandOver(const QVariant &lastUserName, const QVariant &userId)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), rs);
    if (rs.RecordCount() == 0)
        rs.AddNew();
    rs["LastUserName"] = lastUserName;
    rs["UserID"] = userId;
    rs.Update();
}

void ConversationTest::installStub(const QString &name)
{
    ASSERT_TRUE(link(QStringLiteral(KLDC_STUB_PROGRAM), platform::programPath(name + QStringLiteral(".lge"))));
}

void ConversationTest::setStub(const QString &name, const char *key, const QByteArray &value)
{
    // The name is put in upper case: "KLDCompRES" with key "X" sets KLDC_STUB_KLDCOMPRES_X. The
    // variable is remembered so that TearDown can unset it.
    const QByteArray variable = "KLDC_STUB_" + name.toUpper().toUtf8() + '_' + key;
    qputenv(variable.constData(), value);
    m_stubSettings << variable;
}

void ConversationTest::installResourceProgram()
{
    ASSERT_TRUE(link(QStringLiteral(KLDRES_PROGRAM), platform::programPath(QStringLiteral("KLDRES.lge"))));
}

QStringList ConversationTest::starts() const
{
    return linesOf(work.filePath(QStringLiteral("starts.txt")));
}

void ConversationTest::traceIntoStarts()
{
    // Replaces the trace path set by the fixture's member, so traced() gains nothing from here on.
    qputenv(platform::kSoundTraceVariable, QFile::encodeName(work.filePath(QStringLiteral("starts.txt"))));
}

QStringList ConversationTest::traced() const
{
    return linesOf(work.filePath(QStringLiteral("trace.txt")));
}

// Message boxes are modal: a watch answers each as it opens, as a learner pressing Enter would. The
// plain system message boxes of a few routines are recorded by the data fixture's handler.
void ConversationTest::answerBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<forms::MessageBox *>(widget);
        if (!box || !box->isVisible() || box->property("answeredByTest").toBool())
            continue;
        // Marked before the key is sent, so a box still visible at a later tick is neither
        // recorded nor answered twice. The text is also read first, while the box is sure to
        // exist.
        box->setProperty("answeredByTest", true);
        m_boxes << box->Msg->text();
        box->Form_KeyDown(Qt::Key_Return);
    }
}

} // namespace kld::test
