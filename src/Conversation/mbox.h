#pragma once
// MBox: the conversation program's message box. The caller puts the text into state().MessageText
// and shows the box modally; a question (a text with "?") answers in state().MessageAnswer.
namespace kld::conversation {

void ShowMBox();

} // namespace kld::conversation
