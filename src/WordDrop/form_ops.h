#pragma once
// FormOps: pictures out of the game's own resources onto the game form, through the temporary file
// SRC/tmp/mytmp-KLDWD; the picture log; and the hand-back to the main program.
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;

namespace kld::worddrop {

class WordDrop;

// The picture resource of that name, written to the temporary file and loaded from there. Throws
// platform::RuntimeError: 326 for a name the game does not hold, 75 when the file cannot be
// written, 481 when it holds no picture.
QPixmap resourcePicture(const QString &name);

// The picture into the control, which is then made visible; every failing step is passed over.
void ShowResourcePicture(QLabel *control, const QString &name);
// These let failures through (platform::RuntimeError) to the caller.
void LoadLogoPicture(WordDrop *form, const QString &name);
void ShowCenterLogo(WordDrop *form);
void LoadFormBackground(WordDrop *form, const QString &name);
// The resource name + "_Pic" into Pic; failing steps are passed over.
void ShowNamedPic(WordDrop *form, const QString &name);
// Writes the resource's bytes into the file only when it does not exist yet.
void LoadDataIntoFile(const QString &name, const QString &fileName);

// Lists a missing picture once in the developers' picture log ("LetterDrop.txt" on the desktop),
// which begins with "Missing Files as of " and the date and time.
void LogMissingFile(const QString &name);

// The picture that the picture player KLDP writes for name: started, waited for, and the file it
// writes for this process loaded (then removed), at most three times 100 ms apart. Nothing (and the name logged) when no
// try gave a picture.
std::optional<QPixmap> playerPicture(const QString &name);
// Starts the picture player for name ahead, so that it works while the game waits out a pause; the
// next playerPicture(name) waits for it in place of its first try.
void startPlayerPicture(const QString &name);

// Starts the main program with "Show Switchboard" and ends the game.
void ReturnToMainProgram(WordDrop *form);

} // namespace kld::worddrop
