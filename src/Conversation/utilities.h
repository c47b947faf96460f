#pragma once
// The frame of the conversation program: its start, the learner flags, the idle monitor's start and
// stop, the hand-back of a lesson form and the closing of the lesson forms.
//
// No other program starts KLDC and it reads no command line: it finds its learner in the data file's
// hand-over row (conns.h). It runs while one of its forms is loaded.
#include <QString>

class QWidget;

namespace kld::conversation {

// The start routine: loads the test form, which reads the learner and starts the level.
void Main();

// EnglishStudied, ShowTranslations and SpanishStudied by the learner code; a code outside 1 to 4
// changes none, and nothing clears ShowTranslations.
void SetLearnerFlags();

// The idle monitor zzTimer: started only when AutoShutDown is on, stopped when the learner acts.
void StartIdleTimer();
void StopIdleTimer();

// A lesson form hands back: MessageText becomes "ReturnToMenu " and the form's name, and the menu
// loads (menu_form.h). The lesson form's timers stop at once; it stays loaded until the menu
// unloads it.
void GoBackToMenu(QWidget *form);

// Unloads the forms "Test", "Practice" and "Conversation" that are loaded, in this order.
void UnloadLessonForms();

// No learner to teach (nobody logged on, or the learner's row is gone): says so in the message box,
// starts the main program and ends. The lesson forms call it when the learner was not found.
void EndWithoutLearner();

} // namespace kld::conversation
