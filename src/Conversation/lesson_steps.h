#pragma once
// The words the lesson forms' timers and button 2 carry as their Tag: a timer's Tag names the step
// its next tick runs, button 2's Tag names the role it plays at the moment.
#include <QString>

namespace kld::conversation {

// Timer steps.
inline const QString kStart = QStringLiteral("Start");
inline const QString kStartup = QStringLiteral("Startup");
inline const QString kPlayWave = QStringLiteral("PlayWave");
inline const QString kFieldsShow = QStringLiteral("FieldsShow");
inline const QString kGetNextRecord = QStringLiteral("GetNextRecord");
inline const QString kGetPreviousRecord = QStringLiteral("GetPreviousRecord");

// Roles of button 2.
inline const QString kBtnNext = QStringLiteral("BtnNext");
inline const QString kBtnPause = QStringLiteral("BtnPause");
inline const QString kBtnListen = QStringLiteral("BtnListen");

} // namespace kld::conversation
