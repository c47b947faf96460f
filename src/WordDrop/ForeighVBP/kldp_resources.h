#pragma once
// The names of the picture player KLDP's pictures that the word-drop game asks for by name: its
// one list, read by the game and by KLDP's content check (CMakeLists.txt). The word pictures are
// asked for by the names the WordDrop table gives them (PicFileName); the player's tests walk the
// table. The pictures themselves are drawn from kldp.list.
#include "platform/resources.h"

#define KLD_KLDP_RESOURCES(NAME)                          \
    /* The idle monitor's picture of a sleeping game */   \
    NAME(SleepingPicture, "Sleeping_Pic")

namespace kld::kldp::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDP_RESOURCES)

inline QStringList askedNames() { return listedNames(); }

} // namespace kld::kldp::res
