#pragma once

#include <optional>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld {

/// How a file's text is read by the checks that look at letters and punctuation.
struct FileCodePage {
    enum class Origin : std::uint8_t {
        Named,     ///< the user said which
        Detected,  ///< its text told clearly
        Ascii,     ///< no byte above 0x7F: every code page reads it alike
        Assumed,   ///< unclear: Windows-1251, the window's default, is taken
    };
    CodePage codePage = CodePage::Win1251;
    Origin origin = Origin::Assumed;
    /// The code page the user named for the file, set aside because its text clearly reads as
    /// `codePage` instead; nullopt otherwise.
    std::optional<CodePage> overruled = std::nullopt;

    /// True when single lines can be compared with the file's code page.
    bool known() const { return origin == Origin::Named || origin == Origin::Detected; }
};

/// The code page `named` when there is one, else the one the text is detected to be in (see
/// DetectFileCodePage); when detection is unsure, Windows-1251 is assumed. A `named` code page that a
/// sample of the text (see ReadsAsAnother) clearly contradicts is overruled by the one the text reads
/// as, unless `trustNamed`.
FileCodePage ChooseCodePageAssumingWin1251(std::string_view bytes, std::optional<CodePage> named,
                                           bool trustNamed = false);

/// True for an unclear code page of a text with so many bytes above 0x7F that a user should be told
/// (a stray byte or two in an ASCII file is not worth a word).
bool WorthANote(const FileCodePage& codePage, std::string_view bytes);

}  // namespace lexmeld
