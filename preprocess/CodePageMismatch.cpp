/*
 * Builds the error for a text that reads as another code page than expected, its wording depending
 * on whether an option named the expected one.
 */
#include "preprocess/CodePageMismatch.h"

#include <utility>

namespace lexmeld {
namespace {

std::string Reason(const std::string& name, CodePage readsAs, CodePage expected, const std::string& option) {
    std::string reason =
        name + " reads as " + std::string(Caption(readsAs)) + ", not " + std::string(Caption(expected));
    return option.empty() ? reason + ": already converted? It was left as it was"
                          : reason + " as " + option + " says";
}

}  // namespace

// The base is initialized first, so Reason reads `name` and `option` before they are moved into
// the members.
CodePageMismatch::CodePageMismatch(std::string name, CodePage readsAs, CodePage expected, std::string option)
    : Error(Reason(name, readsAs, expected, option)),
      m_name(std::move(name)),
      m_readsAs(readsAs),
      m_expected(expected),
      m_option(std::move(option)) {}

}  // namespace lexmeld
