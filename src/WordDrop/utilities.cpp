/*
 * Starts the game form and gives the forms their common services: message boxes, window tests,
 * centring and pointer placement. Pointer targets are turned from design-screen points into form
 * points, then into real screen points, before System moves the pointer. Main and ShowMessage both
 * look at programEnded() again after their long step, since the program may have begun to end
 * meanwhile.
 */
#include "utilities.h"

#include "system.h"
#include "texts.h"
#include "word_drop_form.h"
#include "word_drop_state.h"

#include "platform/captions.h"
#include "platform/settings.h"
#include "shared/forms/controls.h"
#include "shared/forms/loaded_forms.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace kld::worddrop {

namespace {

// Where the game form stood on the 1024 x 768 screen its points were taken on.
constexpr QPoint kDesignFormOrigin{8, 80};

int roundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

} // namespace

QWidget *Main()
{
    // Set before the form is constructed, so that recordings missed during its start already
    // follow this setting.
    state().LogMissingFiles = platform::isDeveloperComputer();
    auto *form = new WordDrop;
    // The form is looked up by name, without touching the pointer, because its start may have
    // unloaded it. The null result makes main() return without entering the event loop.
    if (forms::programEnded() || !forms::isFormLoaded(QStringLiteral("WordDrop")))
        return nullptr;
    form->show();
    return form;
}

bool ShowMessage(const QString &text, int style)
{
    if (forms::programEnded())
        return false;
    const bool question = style == 1 || style == 36 || style == 292;
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(texts::BoxTitle));
    box.setText(question ? text + QStringLiteral("   ") : text);
    QMessageBox::StandardButton yes = QMessageBox::Ok;
    QMessageBox::StandardButton no = QMessageBox::NoButton;
    if (style == 1) {
        box.setIcon(QMessageBox::Question);
        no = QMessageBox::Cancel;
    } else if (style == 36 || style == 292) {
        box.setIcon(QMessageBox::Question);
        yes = QMessageBox::Yes;
        no = QMessageBox::No;
    } else {
        box.setIcon(style == 16 ? QMessageBox::Critical : QMessageBox::Warning);
    }
    box.setStandardButtons(no == QMessageBox::NoButton ? yes : (yes | no));
    // Only styles 1 and 292 put Enter on the refusing button; style 36 defaults to Yes.
    box.setDefaultButton(style == 1 || style == 292 ? no : yes);
    // A box with a single OK takes Esc as OK, which still returns false because such a style is no
    // question.
    box.setEscapeButton(no == QMessageBox::NoButton ? yes : no);
    // A box still open when the program is asked to end (the idle monitor's end) closes unanswered.
    QTimer watch;
    // The timer fires inside the event loop that exec() runs, so an open box closes within about
    // 100 ms of the program's ending. The test after exec() then makes the answer false whatever
    // was clicked.
    QObject::connect(&watch, &QTimer::timeout, &box, [&box] {
        if (forms::programEnded())
            box.reject();
    });
    watch.start(100);
    const int answer = box.exec();
    if (forms::programEnded())
        return false;
    return question && answer == yes;
}

bool IsFormLoaded(const QString &formName)
{
    return forms::isFormLoaded(formName);
}

bool IsWindowOpen(const QString &caption)
{
    return platform::captionFoundOrReported(caption, [](const QString &message) { ShowMessage(message, 0); });
}

void CenterOnScreen(int &left, int &top, int width, int height)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize pixels = screen->geometry().size();
    // Free space of 5 twips gives 2.5 and rounds to 2; 7 gives 3.5 and rounds to 4. A window
    // larger than the screen gets a negative offset.
    left = roundHalfEven((pixels.width() * forms::kTwipsPerPixel - width) / 2.0);
    top = roundHalfEven((pixels.height() * forms::kTwipsPerPixel - height) / 2.0);
}

QPoint formPointOf(int x, int y)
{
    // The design point (108, 180) becomes (100, 100) on the form.
    return QPoint(x, y) - kDesignFormOrigin;
}

void MoveMousePointer(const QWidget *form, int x, int y)
{
    // Without a form the point is taken as plain screen pixels. (0, 0) is tested before
    // translation, which would otherwise turn it into (-8, -80) on the form.
    QPoint point(x, y);
    if (form && point != QPoint(0, 0))
        point = form->mapToGlobal(formPointOf(x, y));
    System().SetMousePointerPosition(point.x(), point.y());
}

} // namespace kld::worddrop
