/*
 * Holds the award's fixed wording as inline constants, which several source files can include
 * without duplicate definitions.
 */
#pragma once
// The award program's texts, exactly as it shows them.
namespace kld::award::texts {

inline constexpr char MessageTitle[] = "Dravel Services The Quorvin Method";
// The two CR LF pairs leave one empty line between the statement and the question.
inline constexpr char PrintQuestion[] = "If you continue, Award will be printed.\r\n\r\nDo you want to continue?";
inline constexpr char PrintFailed[] = "The award could not be printed.";
inline constexpr char CourseName[] = "The Quorvin Method";
inline constexpr char Done[] = "Done";
inline constexpr char Print[] = "Print";
inline constexpr char English[] = "English";
inline constexpr char Spanish[] = "Spanish";

} // namespace kld::award::texts
