#pragma once
// The names of KLDA's own resources that its code asks for: its one list, read by the program and
// by its content check (CMakeLists.txt). The example pictures are asked for by the names the
// Alphabet table gives them; the program's tests walk the table. Everything the learner hears
// comes from the alphabet player KLDAF (ForeignVBP/kldaf_resources.h).
#include "platform/resources.h"

#define KLD_KLDA_RESOURCES(NAME)                   \
    /* The charts behind the form */               \
    NAME(EnglishChart, "J_Alphabet_1")             \
    NAME(SpanishChart, "J_Alphabet_3")             \
    /* The picture buttons */                      \
    NAME(ButtonPause, "BtnPause")                  \
    NAME(ButtonNext, "BtnNext")                    \
    NAME(ButtonClose, "BtnClose")                  \
    NAME(ButtonHelp, "BtnHelp")                    \
    /* The pointers over the word, strip, picture */ \
    NAME(PenPointer, "Pen")                        \
    NAME(HappyFacePointer, "HappyFace")

// Recordings the program plays from its own resources, which hold none: these calls are silent,
// and the content check leaves them out.
#define KLD_KLDA_SILENT(NAME)                      \
    NAME(Clicker, "$Clicker")                      \
    NAME(TranslationCue, "$Translation")           \
    NAME(TranslationCueSpanish, "$Translation_S")

namespace kld::klda::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_KLDA_RESOURCES)
KLD_KLDA_SILENT(KLD_RESOURCE_NAME_CONSTANT_)

// What the content check verifies: the listed names.
inline QStringList askedNames()
{
    return listedNames();
}

} // namespace kld::klda::res
