#pragma once
// The pictures the conversation program holds itself (kldc.list), by the names its code asks for;
// its content check reads the same list. Recordings, level texts and a few pictures are asked of
// KLDRES instead (kldres_names.h).
#include "platform/resources.h"

#define KLD_KLDC_RESOURCES(NAME)                                                                    \
    NAME(QMarkPic, "QMark_Pic") NAME(ExclamationPic, "Exclamation_Pic")                             \
    NAME(ArrowLit, "Arrow_Lit") NAME(ArrowIdiom, "Arrow_Idiom")                                     \
    NAME(ArrowLit_S, "Arrow_Lit_S") NAME(ArrowIdiom_S, "Arrow_Idiom_S")                             \
    NAME(BtnListen, "BtnListen") NAME(BtnClose, "BtnClose") NAME(BtnHelp, "BtnHelp")                \
    NAME(BtnNext, "BtnNext") NAME(BtnPrev, "BtnPrev") NAME(BtnPause, "BtnPause")                    \
    NAME(BtnPractice, "BtnPractice") NAME(BtnTest, "BtnTest")                                       \
    NAME(ThumbsUp, "thumbsup") NAME(ThumbUpSmall, "THUMBUP_SMALL")                                  \
    NAME(ThumbDownSmall, "THUMBDOWN_SMALL")                                                         \
    NAME(RowSpeaker, "SpeakerRow") NAME(PenIcon, "Pen") NAME(SpeakerIcon, "Speaker")

namespace kld::conversation::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDC_RESOURCES)

// The backgrounds (form_ops.cpp composes their names from the form, the learner code and the phase).
QStringList backgroundNames();

inline QStringList askedNames()
{
    return listedNames() + backgroundNames();
}

} // namespace kld::conversation::res
