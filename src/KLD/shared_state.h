#pragma once
// What the main program's forms and modules share about the current user and the screens.
// One instance for the whole run: numbers start at 0, texts empty, flags false.
#include "shared/data/recordset.h"

#include <QString>

#include <array>

namespace kld {

struct SharedState {
    // The current user and the learner code.
    long LearnerCode = 0;
    long CurrentUserID = 0;
    QString CurrentUserName;
    QString StartupUserName;
    QString LearnerLanguageName;
    bool IsSecondLanguage = false;
    bool IsSpanishStudied = false;
    QString AdminName;
    long AdminUserID = 0;

    // Where the user stands in the grammar drill.
    int CurrentLevel = 0;
    long CurrentTenseNo = 0;
    long TenseLimit = 0;
    long TensesDone = 0;
    QString TensesDoneName;
    QString StudiedLanguageName;
    long SetNumber = 0;
    int GrammarScore = 0;
    bool GrammarDone = false;
    bool ComplimentsAllowed = false;
    std::array<QString, 17> TenseNames;   // entries 1..16

    // The message box's text and answer.
    QString MessageText;
    bool MessageAnswer = false;

    // The module procedures' query text and recordset.
    QString SqlText;
    data::Recordset SharedRecordset;
    QString ScratchText;

    // Screen and pointer, as last measured or placed.
    float ScreenW = 0;
    float ScreenH = 0;
    float FormLeftOffset = 0;
    float FormTopOffset = 0;
    float PointerX = 0;
    float PointerY = 0;

    // The request that RES_Main serves next.
    QString ResourceRequest;

    // The verb drill: the level of its set, the sentence on screen (1 to 5), the score of the set
    // just finished, whether it is speaking (keys are dropped meanwhile), the word box that last had
    // the focus and the answer label whose word is to be spoken.
    int DrillLevel = 0;
    int SentenceNo = 0;
    int SetScore = 0;
    bool DrillBusy = false;
    int ActiveWordIndex = 0;
    int SpokenWordIndex = 0;
};

SharedState &state();

} // namespace kld
