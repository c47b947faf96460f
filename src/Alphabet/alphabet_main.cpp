#include "alphabet_main.h"

#include "alphabet_form.h"
#include "alphabet_state.h"
#include "alphabet_texts.h"
#include "platform/captions.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/published_caption.h"
#include "shared/data/data_access.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"
#include "shared/forms/message_box.h"
#include "shared/forms/pointer.h"
#include "shared/forms/steps.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kld::alphabet {

namespace {

const QString kLocal = QStringLiteral("Local");

PointerObserver &pointerObserver()
{
    static PointerObserver observer;
    return observer;
}

SystemBoxRunner &systemBoxRunner()
{
    static SystemBoxRunner runner;
    return runner;
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Where a target lies: the control, and how far across and down it.
struct PointerTarget {
    const char *control;
    double fx, fy;
};

std::optional<QPointF> targetPoint(const QWidget *form, int target)
{
    static const PointerTarget controls[] = {
        {"Lab(0)", 0.45, 0.5}, {"Lab(1)", 0.45, 0.5}, {"Lab(2)", 0.45, 0.5},
        {"LabSource(1)", 0.9, 0.2}, {"LabMain", 0.8, 0.2}, {"Pic", 0.5, 0.3}, {"LabTranslate", 0.5, 0.5},
    };
    if (target >= 0 && target <= 6) {
        const PointerTarget &t = controls[target];
        return forms::screenPoint(form, QString::fromLatin1(t.control), t.fx, t.fy);
    }
    if (target == 7) {
        // The message box's left button: across the middle of its face, four fifths down its word.
        const auto across = forms::screenPoint(form, QStringLiteral("Cmd(0)"), 0.5, 0);
        const auto down = forms::screenPoint(form, QStringLiteral("Lab(0)"), 0, 0.8);
        if (across && down)
            return QPointF(across->x(), down->y());
        return std::nullopt;
    }
    if (target == 8) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? QPointF(screen->geometry().topLeft()) : QPointF(0, 0);
    }
    return std::nullopt;
}

// The windows cannot be searched (the caption folder cannot be used): said in the program's box.
void reportSearchFailure(const QString &caption)
{
    state().MessageText = QString::fromLatin1(texts::ErrorFinding) + caption;
    ShowMBox();
}

} // namespace

Alphabet *Main()
{
    // The test for another KLDAPP and the publishing of this program's own are one step: of two
    // copies started at the same moment only one goes on. The claim holds until the form, which
    // carries KLDAPP from the moment it is made, takes over.
    const QString running = QString::fromLatin1(texts::RunningCaption);
    const platform::InstanceClaim start({running}, running);
    if (start.outcome() == platform::InstanceClaim::Outcome::AnotherRuns)
        return nullptr;
    if (start.outcome() == platform::InstanceClaim::Outcome::SearchFailed)
        reportSearchFailure(running);
    if (!OpenDataFile()) {
        // The module GetConn has said why; back to the logon that started the program.
        ReturnToMainProgram(nullptr);
        return nullptr;
    }
    auto *form = new Alphabet;
    if (!form->Form_Load())
        return nullptr; // the program has ended, and the form is unloading
    platform::showWithStyle(form);
    return form;
}

bool OpenDataFile()
{
    if (!data::GetConn(kLocal))
        return false;
    // Pictures pass through the temporary folder: one that is not the course's own is never written
    // or emptied.
    QString refused;
    if (!platform::ensureTempFolder(&refused)) {
        state().MessageText = QStringLiteral("Error # %1 %2").arg(platform::err::PermissionDenied).arg(refused);
        ShowMBox();
        return false;
    }
    state().TempFilePath = platform::tempFilePath(QStringLiteral("KLDA"));
    return true;
}

LearnerRead LoadUserPreferences(Alphabet &form)
{
    AlphabetState &s = state();
    try {
        data::Recordset prefs;
        prefs.Open(QStringLiteral("SELECT * FROM UsysPreferencesLocal"), data::GetConn(kLocal));
        if (prefs.RecordCount() > 0)
            s.LastUserName = textOf(prefs.value(QStringLiteral("LastUserName")));
        prefs.Close();
        if (s.LastUserName.trimmed().isEmpty())
            return LearnerRead::NoLearner;

        data::Recordset user;
        user.Open(QStringLiteral("SELECT * FROM Users WHERE FullName = ?"), data::GetConn(kLocal), {s.LastUserName});
        if (user.RecordCount() == 0)
            return LearnerRead::NoLearner;
        s.LearnerCode = long(user.value(QStringLiteral("LearningLanguage")).toLongLong());
        const QString language = languageName(s.LearnerCode);
        form.UserID->setText(textOf(user.value(QStringLiteral("UserID"))));
        form.LabLangPref->setText(QString::number(s.LearnerCode));
        form.UserName->setText(s.LastUserName + QStringLiteral(" - ") + language);
        s.AutoShutDown = data::isTrue(user.value(QStringLiteral("AutoShutDown")));
        return LearnerRead::Found;
    } catch (const platform::RuntimeError &e) {
        s.MessageText = e.message();   // for the caller to show
        return LearnerRead::Unreadable;
    }
}

void SetLearnerFlags(const Alphabet &form)
{
    state().flags = learnerFlags(form.LabLangPref->text().toLong());
}

void PointMouseAt(const QWidget *form, int target)
{
    static std::optional<QPointF> previous;
    if (pointerObserver())
        pointerObserver()(target);
    if (const std::optional<QPointF> point = targetPoint(form, target))
        previous = point;
    if (previous)
        forms::movePointer(*previous);
}

PointerObserver setPointerObserver(PointerObserver observer)
{
    return std::exchange(pointerObserver(), std::move(observer));
}

void ReturnToMainProgram(QWidget *form)
{
    // A second Esc served while the first one lets events run finds the program already leaving.
    static const char *const kLeaving = "kldLeaving";
    if (form) {
        if (form->property(kLeaving).toBool() || forms::isUnloading(form))
            return;
        form->setProperty(kLeaving, true);
        platform::setFormCaption(form, QString::fromLatin1(texts::FinishedCaption));
        form->hide();
    }
    try {
        platform::startProgram(platform::programPath(QString::fromLatin1(texts::MainProgram)), {},
                               platform::WindowStyle::NormalFocus);
    } catch (const platform::RuntimeError &) {
        // No main program: the alphabet program ends all the same.
    }
    forms::letEventsRun(nullptr);
    if (form)
        forms::unloadForm(form);
    forms::endProgram();
}

bool IsWindowOpen(const QString &caption)
{
    switch (platform::searchCaption(caption)) {
    case platform::CaptionSearch::Present:
        return true;
    case platform::CaptionSearch::Absent:
        return false;
    case platform::CaptionSearch::Failed:
        break;
    }
    reportSearchFailure(caption);
    return false;
}

void ShowMBox()
{
    AlphabetState &s = state();
    forms::showMessageBox(new forms::MessageBox(forms::boxes::alphabet(), s.MessageText, s.LearnerCode,
                                                forms::AnswerSlot(&s.MessageAnswer)),
                          forms::Modality::Modal);
}

void showSystemBox(const QString &text, QMessageBox::Icon icon)
{
    if (forms::programEnded())
        return;
    const QList<QWidget *> loaded = forms::loadedForms();
    QMessageBox box(loaded.isEmpty() ? nullptr : loaded.first());
    box.setWindowTitle(QString::fromLatin1(texts::CourseTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon);
    box.setStandardButtons(QMessageBox::Ok);
    if (systemBoxRunner())
        systemBoxRunner()(box);
    else
        box.exec();
}

void installMessageHandler()
{
    platform::setSystemMessageHandler(
        [](const QString &text, const QString &) { showSystemBox(text, QMessageBox::Critical); });
}

SystemBoxRunner setSystemBoxRunner(SystemBoxRunner runner)
{
    return std::exchange(systemBoxRunner(), std::move(runner));
}

} // namespace kld::alphabet
