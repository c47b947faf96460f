#pragma once
// The pictures the award asks for (plovik.list holds them); its content check reads this list.
#include "platform/resources.h"

#define KLD_PLOVIK_RESOURCES(NAME)                                                                 \
    NAME(AwardPicture, "AWARD_PIC")                                                                \
    NAME(Ornament, "STAR_PIC")

namespace kld::award::res {
KLD_DEFINE_RESOURCE_NAMES(KLD_PLOVIK_RESOURCES)
inline QStringList askedNames() { return listedNames(); }
} // namespace kld::award::res
