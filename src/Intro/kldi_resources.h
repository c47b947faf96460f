#pragma once
// The recordings and pictures the introduction asks for (kldi.list holds them); its content check
// reads askedNames().
#include "platform/resources.h"
#include "tour_table.h"

#include <QStringList>

#define KLD_KLDI_RESOURCES(NAME)                                                                   \
    NAME(NarrationChime, "S0")                                                                     \
    NAME(NarrationPause, "$150MS")                                                                 \
    NAME(TourBackground, "J_INSTRUCTIONS")                                                         \
    NAME(PauseButton, "BtnPause_Black")                                                            \
    NAME(NextButton, "BtnNext_Black")                                                              \
    NAME(ResetButton, "BtnReset_Black")                                                            \
    NAME(CloseButton, "BtnClose_Black")

namespace kld::intro::res {
KLD_DEFINE_RESOURCE_NAMES(KLD_KLDI_RESOURCES)

inline constexpr int kNarrationParts = 16;

// The narration's recording n (1 to 16): "S<n>" in English, "S_S<n>" in Spanish.
inline QString narrationName(int n, bool english)
{
    return (english ? QStringLiteral("S%1") : QStringLiteral("S_S%1")).arg(n);
}

// The tour's recording of a step in its language ("" for a step that plays nothing).
inline QString tourRecording(int step, bool english)
{
    if (step < 0 || step > tour::kLastStep || !tour::kSteps[step].played)
        return {};
    return QString::fromLatin1(english ? tour::kSteps[step].english : tour::kSteps[step].spanish);
}

// Every name listed above, the narration in both languages and the tour's played recordings.
inline QStringList askedNames()
{
    QStringList names = listedNames();
    for (const bool english : {true, false}) {
        for (int n = 1; n <= kNarrationParts; ++n)
            names << narrationName(n, english);
        for (int step = 0; step <= tour::kLastStep; ++step) {
            if (const QString name = tourRecording(step, english); !name.isEmpty())
                names << name;
        }
    }
    return names;
}
} // namespace kld::intro::res
