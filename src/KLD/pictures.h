#pragma once
// Pictures from the program's resources onto its forms, through the temporary file.
#include <QString>

class QWidget;

namespace kld {

// A button's picture: also kept as SRC/tmp/<name>. Tries the request at most three times; on
// failure the control keeps its picture and MessageText says why.
void LoadPicToControl(QWidget *control, const QString &name);
// A picture into the control that the kind names ("FormPic", "Arrow", "Checkmark_...", ...).
void LoadControlPicture(QWidget *form, const QString &name, const QString &kind);
// The logon form's background, by the learner code (a code 0 becomes 1).
void LoadFormBackground(QWidget *form);

} // namespace kld
