/*
 * Brings a picture from the resources onto a label by way of the temporary file: requestPicture
 * has RES_Main write the file, and loadPicture then reads it into the control. The three public
 * routines share these two steps but treat failure differently. LoadPicToControl stores a text,
 * LoadControlPicture lets a loading error reach its caller, and LoadFormBackground shows a box for
 * most errors. Pending events run along the way, so other handlers of the program may run in the
 * middle of a load.
 */
#include "pictures.h"

#include "kld_resources.h"
#include "mbox.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runtime_error.h"
#include "platform/system_message.h"
#include "platform/widgets/picture_reading.h"
#include "platform/widgets/streamed_picture.h"
#include "res_utilities.h"
#include "shared/forms/controls.h"
#include "shared_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace kld {

using platform::RuntimeError;

namespace {

constexpr int kRequestAttempts = 3;

void requestPicture(const QString &name)
{
    QCoreApplication::processEvents();
    // Set after the pending events have run, so a handler among them cannot replace the request
    // before RES_Main reads it.
    state().ResourceRequest = QStringLiteral("Pic_") + name;
    RES_Main();
}

bool showStreamedFile(QLabel *image, const QString &file)
{
    // The whole file is read into memory, so the temporary file may be replaced or removed
    // afterwards. False sends the caller to the ordinary pixmap path.
    QFile device(file);
    return device.open(QIODevice::ReadOnly) && platform::showStreamedPicture(image, device.readAll());
}

// Loads a picture file into an image control; raises "Invalid picture" for what is no picture.
void loadPicture(QWidget *control, const QString &file)
{
    auto *image = qobject_cast<QLabel *>(control);
    if (!image)
        throw RuntimeError(platform::err::ObjectNotSet);
    // A picture stretched over its control (a form's background) is decoded only as it is painted;
    // a JPEG has no transparency.
    bool transparent = false;
    if (!image->hasScaledContents() || !showStreamedFile(image, file)) {
        const QPixmap picture = platform::loadPixmap(file);
        if (picture.isNull())
            throw RuntimeError(platform::err::InvalidPicture);
        // Reached only with a valid pixmap, so a bad file leaves the control's earlier picture in
        // place.
        platform::removeStreamedPicture(image);
        image->setPixmap(picture);
        transparent = picture.hasAlphaChannel();
    }
    // A picture without transparency stretched over the whole control hides what lies beneath it:
    // the form need not paint its background there first.
    image->setAttribute(Qt::WA_OpaquePaintEvent, image->hasScaledContents()
                                                     && image->contentsRect() == image->rect() && !transparent);
}

// The control that takes a kind's picture, and whether it must be shown after loading; with
// makeVisible false its visibility stays as it was.
struct Receiver {
    QString control;
    bool makeVisible;
};

Receiver receiverFor(const QString &kind)
{
    if (kind == QLatin1String("FormPic") || kind == QLatin1String("Plovik"))
        return {QStringLiteral("FormPic"), false};
    if (kind == QLatin1String("Arrow"))
        return {QStringLiteral("Arrow"), false};
    if (kind == QLatin1String("Checkmark_Grammar"))
        return {QStringLiteral("Check(0)"), false};
    if (kind == QLatin1String("Checkmark_Conversation"))
        return {QStringLiteral("Check(1)"), false};
    if (kind == QLatin1String("Checkmark_WordDrop"))
        return {QStringLiteral("Check(2)"), false};
    if (kind == QLatin1String("J_Video") || kind == QLatin1String("J_Demonstration"))
        return {kind, true};
    // Any kind not listed above goes to the icon, so a misspelt kind raises no error here.
    return {QStringLiteral("IconImage"), true};
}

} // namespace

void LoadPicToControl(QWidget *control, const QString &name)
{
    try {
        // The name becomes a file name in the temporary folder below, so one that fails this test
        // is refused before any request is made.
        if (!platform::isPlainFileName(name))
            throw RuntimeError(platform::err::BadFileName);
        int attempts = 0;
        do {
            // A missing resource still leaves an empty temporary file, which ends this loop at
            // once; the failure then shows when loadPicture finds no picture in the copy.
            requestPicture(name);
        } while (++attempts < kRequestAttempts && !QFile::exists(TempFile()));
        QString error;
        if (!platform::ensureTempFolder(&error))
            throw RuntimeError(platform::err::PathFileAccess, error);
        const QString copy = platform::tempFolder() + QLatin1Char('/') + name;
        if (!platform::copyReplacing(TempFile(), copy, &error))
            throw RuntimeError(platform::err::FileNotFound);
        loadPicture(control, copy);
        control->setVisible(true);
        QCoreApplication::processEvents();
    } catch (const RuntimeError &e) {
        // Only stored: no box is opened here, so the caller has to show the text.
        state().MessageText = QStringLiteral("Pic ") + name + QLatin1Char(' ') + e.description();
    }
}

void LoadControlPicture(QWidget *form, const QString &name, const QString &kind)
{
    // A single request, without the retries of LoadPicToControl.
    requestPicture(name);
    if (!QFile::exists(TempFile())) {
        platform::showSystemMessage(QLatin1Char('"') + TempFile() + QStringLiteral(".jpg\"")
                                    + QStringLiteral(" Not Found!  Please notify administrator"));
        return;
    }
    const Receiver receiver = receiverFor(kind);
    QWidget *control = forms::control(form, receiver.control);
    loadPicture(control, TempFile());
    if (receiver.makeVisible)
        control->setVisible(true);
    QCoreApplication::processEvents();
}

void LoadFormBackground(QWidget *form)
{
    auto &s = state();
    // Written back to the shared state, so later readers of the learner code see 1 as well.
    if (s.LearnerCode == 0)
        s.LearnerCode = 1;
    const QString name = res::formBackground(form->objectName(), s.LearnerCode < 3);
    try {
        requestPicture(name);
        loadPicture(forms::control(form, QStringLiteral("FormPic")), TempFile());
    } catch (const RuntimeError &e) {
        // For these two errors the folder is set up again without a message, and the form stays
        // without a new background.
        if (e.number() == platform::err::PermissionDenied || e.number() == platform::err::PathNotFound) {
            platform::ensureTempFolder();
        } else {
            s.MessageText = QStringLiteral("Problem Loading %1\r\n\r\n%2  %3").arg(name).arg(e.number()).arg(e.description());
            ShowMBox(Modality::Modal);
        }
    }
    // Runs after success and after a caught error alike. The file is removed only through a folder
    // that passed the check, and the label no longer needs it.
    if (platform::ensureTempFolder())
        QFile::remove(TempFile());
}

} // namespace kld
