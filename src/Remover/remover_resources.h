#pragma once
// The pictures the uninstaller asks for (remover.list holds them); its content check reads this list.
#include "platform/resources.h"

#define KLD_REMOVER_RESOURCES(NAME)                                                                \
    NAME(Background, "UNINSTALL_PIC")                                                              \
    NAME(BackgroundSpanish, "UNINSTALL_PIC_S")

namespace kld::remover::res {
KLD_DEFINE_RESOURCE_NAMES(KLD_REMOVER_RESOURCES)
inline QStringList askedNames() { return listedNames(); }
} // namespace kld::remover::res
