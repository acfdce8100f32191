#pragma once
// Labels keep their rich-text markup as text ("<color=#FF0000>5</color>/25"); this gives
// the words a player reads.
#include <string>

namespace engine {

// Removes <color=...>, </color>, <b>, </b>, <i>, </i>, <size=...> and </size>; anything
// else in angle brackets stays as written.
std::string StripRichText(const std::string& markup);

}  // namespace engine
