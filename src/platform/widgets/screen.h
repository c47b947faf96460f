#pragma once
// The program's forms on the screen: a form larger than the screen is scaled down to fit, and a
// box that must be seen is kept above other programs' windows.
//
// Every program with windows makes its application as a CourseApplication, first thing in main():
//
//   int main(int argc, char **argv)
//   {
//       kld::platform::CourseApplication app(argc, argv);
//       ...
//       return app.exec();
//   }
//
// The forms are laid out in fixed pixels (15 twips a pixel). When a top-level form is shown and it
// is larger than the available area of its screen (the screen less the desktop's panels), it is
// scaled down as a whole, once, before it appears: its size, the places and sizes of its controls,
// their fonts and the pictures they show all shrink by one factor, and the form is centred in the
// available area, so it is never cut off. A form that fits is left exactly as designed. Controls
// kept by a layout follow their layout; a picture that a control stretches follows its control.
// Code that moves or sizes a control after its form has been shown multiplies its design numbers by
// formScale(form), or asks onForm() to. (Qt's own scale factor cannot shrink widgets: it draws
// nothing below 1.)
#include <QApplication>
#include <QObject>
#include <QRect>
#include <QSize>

#include <thread>

class QWidget;

namespace kld::platform {

// The factor that makes a form of that size fit the available area: 1 when it fits, else a shade
// under the exact ratio (rounding to whole pixels never cuts an edge off).
double screenFitFactor(const QSize &available, const QSize &form);

// Scales the form down to fit its screen's available area when it is larger; once per form.
void fitFormToScreen(QWidget *form);

// The factor the form (or the form a control lies on) was scaled by; 1 when it was not.
double formScale(const QWidget *widget);

// A place or a distance in the design pixels of the widget's form, as it lies on the form shown.
QRect onForm(const QWidget *widget, const QRect &design);
int onForm(const QWidget *widget, int design);

// Fits every top-level form to the screen as it is shown (fitFormToScreen()).
class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Reads the desktop's font configuration on a thread of its own from the moment it is made: the
// first text a form shows needs it, and reading it takes about as long as connecting to the window
// system, which goes on meanwhile. wait() returns once it has been read.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    void wait();

private:
    std::thread m_reader;
};

// Whether a program holds the course's open lock while it runs (platform/course_lock.h): every
// program of the course does, except the one that tests it to remove the course.
enum class CourseOpenLock { Hold, None };

// The application of a program with windows: a QApplication whose forms fit the screen, and whose
// program holds the course's open lock from its start. The font configuration is read while the
// QApplication connects to the window system.
class CourseApplication : private FontConfigurationReader, public QApplication {
public:
    CourseApplication(int &argc, char **argv, CourseOpenLock lock = CourseOpenLock::Hold);

private:
    ScreenFit m_screenFit;
};

// Places a form in the middle of its screen's available area.
void centreOnScreen(QWidget *form);

// Paints the form once off the screen, a band at a time, so that its first paint on the screen finds
// its controls polished, its fonts loaded and their letters drawn. For a form that shows itself a
// while after its load: called once that wait has begun, the work costs the form's appearance
// nothing.
void prepareFirstPaint(QWidget *form);

// While it lives, every window this program shows is kept above the windows of other programs (the
// window manager's "above" state; where no window manager keeps it there, it raises itself again
// every quarter second while it is shown) and is activated as it appears: for a box that must not
// stay hidden behind another program's window that shows itself a moment later (the second copy's
// refusal over the first copy's logon).
class WindowsAboveOthers : public QObject {
public:
    WindowsAboveOthers();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kld::platform
