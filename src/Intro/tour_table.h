#pragma once
// The guided tour's script: the lines of its screen in both languages, and what each step does.
#include <array>

namespace kld::intro::tour {

inline constexpr int kLastStep = 26;
inline constexpr int kLineCount = 25; // line numbers 0 to 24; some numbers have no line

// A line of the tour screen. Headings open a part of the course, items are its steps.
struct Line {
    const char *english = nullptr; // nullptr: the screen has no line of this number
    const char *spanish = nullptr;
    bool heading = false;
};

// Line 23 has no Spanish caption.
inline constexpr std::array<Line, kLineCount> kLines{{
    {"Initial Setup", "Configuración De Preferencias", true},
    {"Click Preferences", "Haz Clic En Preferencias"},
    {"Add New User", "Agrega Nuevo Usuario"},
    {"Enter User Password", "Escribe La Contraseña"},
    {"Select Administrative Rights", "Derechos Administrativos"},
    {"Select Language", "Selecciona el Idioma"},
    {"Select Color Theme", "Selecciona El Color"},
    {"Set Auto-Shutdown Settings", "Configura Cierre Automático"},
    {"Save Settings", "Guarda La Configuración"},
    {"Click Done", "Haz Clic En Cerrar"},
    {"Introduction", "Oye La Introducción", true},
    {"Alphabet", "Estudia El Alfabeto", true},
    {"Conversation", "Estudia y Practica La Conversación", true},
    {"Listen", "Escucha"},
    {"Practice", "Practica"},
    {"Test", "Repaso y Examen"},
    {}, {}, {}, {},
    {"Complementary Sections", "Secciones Complementarias", true},
    {},
    {"Spelling", "Deletreo"},
    {"Word Drop", ""},
    {"No Typing Required", "No Hace Falta Escribir"},
}};

enum class Action {
    LightLine,     // the step's own line lights up (headings yellow, items white), then its recording
    RecordingOnly, // its recording; no line changes colour
    Skip,          // nothing: the next step follows after 500 ms
    LightLastLine, // line 24 turns white; no recording
    End,           // the tour is over
};

struct Step {
    const char *english;  // the recording of the step ("" for none)
    const char *spanish;
    Action action;
    bool played = true;   // false: the name is listed but the step plays nothing
};

inline constexpr std::array<Step, kLastStep + 1> kSteps{{
    {"1_INORDERTO", "1_INORDERTO_S", Action::LightLine},
    {"1_PREFS_1_CLICKPREFS", "1_PREFS_1_CLICKPREFS_S", Action::LightLine},
    {"1_PREFS_2_NEWUSER", "1_PREFS_2_NEWUSER_S", Action::LightLine},
    {"1_PREFS_3_PASSWORD", "1_PREFS_3_PASSWORD_S", Action::LightLine},
    {"1_PREFS_4_ADMINRIGHTS", "1_PREFS_4_ADMINRIGHTS_S", Action::LightLine},
    {"1_PREFS_5_LANGUAGE", "1_PREFS_5_LANGUAGE_S", Action::LightLine},
    {"1_PREFS_6_COLORTHEME", "1_PREFS_6_COLORTHEME_S", Action::LightLine},
    {"1_PREFS_7_SHUTDOWN", "1_PREFS_7_SHUTDOWN_S", Action::LightLine},
    {"1_PREFS_8_SAVE", "1_PREFS_8_SAVE_S", Action::LightLine},
    {"1_PREFS_9_CLICKDONE", "1_PREFS_9_CLICKDONE_S", Action::LightLine},
    {"2_SECONDLANGUAGE", "2_SECONDLANGUAGE_S", Action::LightLine},
    {"3_OPENALPHABET", "3_OPENALPHABET_S", Action::LightLine},
    {"4_CONV1", "4_CONV1_S", Action::LightLine},
    {"4_CONV2_LISTEN", "4_CONV2_LISTEN_S", Action::LightLine},
    {"4_CONV3_PRACTICE", "4_CONV3_PRACTICE_S", Action::LightLine},
    {"4_CONV4_TEST", "4_CONV4_TEST_S", Action::LightLine},
    {"4_CONV5", "4_CONV5_S", Action::RecordingOnly},
    {"", "", Action::Skip},
    {"", "", Action::Skip},
    {"", "", Action::Skip},
    {"5_VOCWD1", "5_VOCWD1_S", Action::LightLine},
    {"5_VOCWD2", "5_VOCWD2_S", Action::RecordingOnly},
    {"5_VOCWD3", "5_VOCWD3_VOC_S", Action::LightLine},
    {"5_VOCWD4", "5_VOCWD4_WD_S", Action::LightLine},
    {"5_VOCWD5", "5_VOCWD5_S", Action::RecordingOnly},
    {"5_VocWD6", "5_VocWD6_S", Action::LightLastLine, false},
    {"6_THANKYOU", "6_THANKYOU_S", Action::End, false},
}};

// The line that lights up at the last steps.
inline constexpr int kLastLine = 24;

// The title, in the tour's language.
inline constexpr const char *kTitleEnglish = "Using The Quorvin Method";
inline constexpr const char *kTitleSpanish = "Cómo Usar El Método Quorvin";

// The hint over the buttons: the opening and a phrase for each button's state, then ".".
inline constexpr const char *kHintOpeningEnglish = "Click this button to ";
inline constexpr const char *kHintOpeningSpanish = "Da un clic para ";
struct Hint {
    const char *state; // the Tag of Cmd(0), or "" for Cmd(1)
    const char *english;
    const char *spanish;
};
inline constexpr std::array<Hint, 4> kHints{{
    {"Pause", "pause the program", "pausar el programa"},
    {"", "return to the main menu", "regresar al menú principal"},
    {"Continue", "continue", "continuar"},
    {"Repeat", "do it again from the beginning", "empezar otra vez desde el principio"},
}};

} // namespace kld::intro::tour
