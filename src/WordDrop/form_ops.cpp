#include "form_ops.h"

#include "kldwd_resources.h"
#include "picture_box.h"
#include "players.h"
#include "texts.h"
#include "word_drop_form.h"
#include "word_drop_state.h"

#include "platform/files.h"
#include "platform/missing_log.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/runtime_error.h"
#include "platform/widgets/published_caption.h"
#include "shared/forms/loaded_forms.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QThread>

#include <utility>

namespace kld::worddrop {

using platform::RuntimeError;

namespace {

QPixmap loadPictureFile(const QString &path)
{
    QPixmap picture;
    if (!picture.load(path))
        throw RuntimeError(platform::err::InvalidPicture);
    return picture;
}

constexpr int kPictureTries = 3;
constexpr int kPauseBetweenTriesMs = 100;

} // namespace

QPixmap resourcePicture(const QString &name)
{
    const QByteArray bytes = platform::loadResource(name);
    QString error;
    const QString path = platform::tempFilePath(QStringLiteral("KLDWD"));
    if (!platform::ensureTempFolder() || !platform::replaceFile(path, bytes, &error))
        throw RuntimeError(platform::err::PathFileAccess, error);
    return loadPictureFile(path);
}

void ShowResourcePicture(QLabel *control, const QString &name)
{
    try {
        control->setPixmap(resourcePicture(name));
    } catch (const RuntimeError &) {
        // The control keeps its old picture.
    }
    control->show();
    QCoreApplication::processEvents();
}

void LoadLogoPicture(WordDrop *form, const QString &name)
{
    form->Logo->setPixmap(resourcePicture(name));
}

void ShowCenterLogo(WordDrop *form)
{
    form->Pic->setPicture(resourcePicture(QString::fromLatin1(res::CenterLogo)));
}

void LoadFormBackground(WordDrop *form, const QString &name)
{
    form->setBackdrop(resourcePicture(name));
}

void ShowNamedPic(WordDrop *form, const QString &name)
{
    try {
        form->Pic->setPicture(resourcePicture(name + QString::fromLatin1(res::PictureEnding)));
    } catch (const RuntimeError &) {
    }
    QCoreApplication::processEvents();
}

void LoadDataIntoFile(const QString &name, const QString &fileName)
{
    if (QFile::exists(fileName))
        return;
    QString error;
    if (!platform::replaceFile(fileName, platform::loadResource(name), &error))
        throw RuntimeError(platform::err::PathFileAccess, error);
}

void LogMissingFile(const QString &name)
{
    if (!state().LogMissingFiles)
        return;
    const QString header = QString::fromUtf8(texts::PictureLogHeader)
                           + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    platform::noteMissingRecording(QString::fromUtf8(texts::PictureLog), name, {}, header);
}

namespace {

// The picture player started ahead (startPlayerPicture()), with the name it was given.
struct PlayerAhead {
    QString name;
    platform::StartedProgram program;
};

std::optional<PlayerAhead> &playerAhead()
{
    static std::optional<PlayerAhead> ahead;
    return ahead;
}

std::optional<platform::StartedProgram> startPicturePlayer(const QString &name)
{
    return startCourseProgram(QString::fromLatin1(kPicturePlayer), name, platform::WindowStyle::NormalFocus);
}

// The player of this try: the one started ahead for the name, if any, else a new one; waited for.
// A player started ahead for another name is waited out first: it writes the same file.
std::optional<platform::StartedProgram> runPicturePlayer(const QString &name)
{
    std::optional<PlayerAhead> ahead = std::exchange(playerAhead(), std::nullopt);
    if (ahead && ahead->name != name) {
        waitForCourseProgram(ahead->program, kPicturePlayerBoundMs);
        ahead.reset();
    }
    const auto player = ahead ? std::optional(ahead->program) : startPicturePlayer(name);
    if (player)
        waitForCourseProgram(*player, kPicturePlayerBoundMs);
    return player;
}

} // namespace

void startPlayerPicture(const QString &name)
{
    if (playerAhead())
        return; // one at a time: the next playerPicture() takes it
    if (auto player = startPicturePlayer(name))
        playerAhead() = PlayerAhead{name, *player};
}

std::optional<QPixmap> playerPicture(const QString &name)
{
    for (int attempt = 0; attempt < kPictureTries && !forms::programEnded(); ++attempt) {
        if (attempt > 0)
            QThread::msleep(kPauseBetweenTriesMs);
        const auto player = runPicturePlayer(name);
        // A player that could not start, or did not end normally, may have left the file as it was.
        if (!player || !endedNormally(*player))
            continue;
        const QString path = platform::pictureFilePath(QCoreApplication::applicationPid());
        try {
            QPixmap picture = loadPictureFile(path);
            QFile::remove(path);
            return picture;
        } catch (const RuntimeError &) {
        }
    }
    LogMissingFile(name);
    return std::nullopt;
}

void ReturnToMainProgram(WordDrop *form)
{
    // No window of the game carries KLDAPP once the main program looks.
    platform::setFormCaption(form, QStringLiteral("Finished"));
    startCourseProgram(QString::fromLatin1(kMainProgram), QString::fromLatin1(kShowSwitchboard),
                       platform::WindowStyle::NormalFocus);
    forms::endProgram();
}

} // namespace kld::worddrop
