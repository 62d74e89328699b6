#pragma once

#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld::testing {

/// A few messages of a small game in Russian, with a comment line, in UTF-8 with CR LF line ends:
/// ordinary sentences, which the detector reads as surely as it reads a translator's file.
extern const std::string_view kRussianMessages;

/// kRussianMessages in `codePage`.
std::string RussianMessages(CodePage codePage);

/// "Привет" ("hello"), the word the tests convert between code pages, in code page 866 and in
/// Windows-1251.
inline const std::string kHelloDos866 = "\x8F\xE0\xA8\xA2\xA5\xE2";
inline const std::string kHelloWin1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
/// The message line {1}{}{Привет} with CR LF in code page 866, and the same converted to Windows-1251.
inline const std::string kHelloLineDos866 = "{1}{}{" + kHelloDos866 + "}\r\n";
inline const std::string kHelloLineWin1251 = "{1}{}{" + kHelloWin1251 + "}\r\n";

}  // namespace lexmeld::testing
