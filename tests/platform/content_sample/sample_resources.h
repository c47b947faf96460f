#pragma once
// The names the sample program asks of its resources: its one list, read by its code (main.cpp)
// and by its content check (kld_add_content_check in ../CMakeLists.txt).
#include "platform/resources.h"

#define KLD_CONTENT_SAMPLE_RESOURCES(NAME)      \
    NAME(EnterPassword, "$EnterPassword")       \
    NAME(EnterPasswordSpanish, "$EnterPassword_S") \
    NAME(Hello, "Hello")                        \
    NAME(Preterito, "pretérito")                \
    NAME(Twelve, "'12'")                        \
    NAME(Where, "¿Dónde?")                      \
    NAME(Pause10, "$10MS")                      \
    NAME(Pause75, "$75MS")                      \
    NAME(OneSecond, "ONE_SECOND")               \
    NAME(Ding, "DING")                          \
    NAME(Background, "J_Sample")                \
    NAME(OkButton, "BtnOK")                     \
    NAME(HousePicture, "HOUSE_PIC")

namespace kld::content_sample::res {

KLD_DEFINE_RESOURCE_NAMES(KLD_CONTENT_SAMPLE_RESOURCES)

// Every name the code asks for. A program that composes names at run time (a level number, a word
// of a sentence) adds every name the composition can give here.
inline QStringList askedNames()
{
    return listedNames();
}

} // namespace kld::content_sample::res
