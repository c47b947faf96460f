#pragma once
// The diploma program's texts, exactly as it shows them, English beside Spanish. Buttons, date and
// help text follow the language studied: learner codes 1 and 4 English, 2 and 3 Spanish.
namespace kld::diploma::texts {

inline constexpr char Copy[] = "Copy";
inline constexpr char Copiar[] = "Copiar";
inline constexpr char Print[] = "Print";
inline constexpr char Imprimir[] = "Imprimir";
inline constexpr char Cancel[] = "Cancel";
inline constexpr char Cancelar[] = "Cancelar";

// The help text of the copy step.
inline constexpr char CopyHelp[] = "Using the mouse, select Diploma image on the screen.\r\n"
                                   "\r\n"
                                   "1. Click \"Print\" to print directly or\r\n"
                                   "\r\n"
                                   "2. Print selected image with another app\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Do you want to continue?";
inline constexpr char CopyHelpSpanish[] = "Usando el ratón, seleccionar el Diploma en la pantalla.\r\n"
                                          "\r\n"
                                          "1. Hacer un clic a \"Imprimir\" para usar la\r\n"
                                          "      impresora directamente o\r\n"
                                          "\r\n"
                                          "2. Imprimir la imagen seleccionada usando\r\n"
                                          "      otra aplicación\r\n"
                                          "\r\n"
                                          "¿Desea continuar?";

inline constexpr char PrintFailed[] = "The diploma could not be printed.";
inline constexpr char PrintFailedSpanish[] = "No se pudo imprimir el diploma.";

// A picture that cannot be loaded: this, the picture's name, two line breaks, the error's number,
// two blanks and its description.
inline constexpr char ProblemLoading[] = "Problem Loading ";

// The Spanish date's month names, January first.
inline constexpr const char *SpanishMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                                "agosto", "septiembre", "octubre", "noviembre", "diciembre"};

} // namespace kld::diploma::texts
