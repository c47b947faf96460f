#pragma once
// The pictures the diploma asks for (diploma.list and the message box's list hold them); its content
// check reads this list.
#include "platform/resources.h"

#define KLD_DIPLOMA_RESOURCES(NAME)                                                                \
    NAME(DiplomaEnglish, "DIPLOMA_1")                                                              \
    NAME(DiplomaSpanish, "DIPLOMA_3")                                                              \
    NAME(QuestionMark, "QMARK_PIC")                                                                \
    NAME(ExclamationMark, "EXCLAMATION_PIC")

namespace kld::diploma::res {
KLD_DEFINE_RESOURCE_NAMES(KLD_DIPLOMA_RESOURCES)
inline QStringList askedNames() { return listedNames(); }
} // namespace kld::diploma::res
