/*
 * Settles which code page a file is read in, from a given name or from its bytes, and records how
 * the choice was made so that a doubtful one can be reported.
 */
#include "quality/FileCodePage.h"

#include <algorithm>

#include "common/CodePageDetect.h"

namespace lexmeld {
namespace {

constexpr std::size_t kHighBytesWorthANote = 16;

}  // namespace

FileCodePage ChooseCodePageAssumingWin1251(std::string_view bytes, std::optional<CodePage> named,
                                           bool trustNamed) {
    if (named) {
        if (!trustNamed) {
            // A name that isn't trusted yields only when a sample of the bytes reads as another
            // code page; the name is then kept beside the detected one.
            if (const std::optional<CodePage> readsAs = ReadsAsAnother(SampleOf(bytes), *named)) {
                return {*readsAs, FileCodePage::Origin::Detected, named};
            }
        }
        return {*named, FileCodePage::Origin::Named};
    }
    const CodePageGuess guess = DetectFileCodePage(bytes);
    if (guess.codePage) {
        return {*guess.codePage, FileCodePage::Origin::Detected};
    }
    // Plain ASCII gets the same code page but another origin, so WorthANote() passes over it.
    return {CodePage::Win1251, guess.ascii ? FileCodePage::Origin::Ascii : FileCodePage::Origin::Assumed};
}

bool WorthANote(const FileCodePage& codePage, std::string_view bytes) {
    if (codePage.origin != FileCodePage::Origin::Assumed) {
        return false;
    }
    // Where char is signed, 0xC0 would be negative and never reach 0x80 without the cast.
    const auto high = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }));
    return high >= kHighBytesWorthANote;
}

}  // namespace lexmeld
