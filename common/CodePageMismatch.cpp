/*
 * Words the refusal by whether an option named the expected code page, and keeps the values it was
 * built from for callers to query.
 */
#include "common/CodePageMismatch.h"

#include <utility>

namespace lexmeld {
namespace {

Text Reason(const std::string& name, CodePage readsAs, CodePage expected, const std::string& option) {
    if (option.empty()) {
        return TrText("%1 reads as %2, not %3: already converted? It was left as it was",
                      {name, Caption(readsAs), Caption(expected)});
    }
    return TrText("%1 reads as %2, not %3 as %4 says", {name, Caption(readsAs), Caption(expected), option});
}

}  // namespace

// The base is initialised before the members, so Reason still sees `name` and `option` whole; the
// moves come after.
CodePageMismatch::CodePageMismatch(std::string name, CodePage readsAs, CodePage expected, std::string option)
    : Error(Reason(name, readsAs, expected, option)),
      m_name(std::move(name)),
      m_readsAs(readsAs),
      m_expected(expected),
      m_option(std::move(option)) {}

}  // namespace lexmeld
