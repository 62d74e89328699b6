#pragma once

#include <string>

#include "common/CodePage.h"
#include "common/Error.h"

namespace lexmeld {

/// A text refused because it clearly reads as another code page than the one it was to be read or
/// converted in, which would garble it. The file it is of is left as it was.
class CodePageMismatch : public Error {
public:
    /// `name`: the file the text is of. `option`: what named `expected` for reading the file, such as
    /// "--encoding"; empty when `expected` is the code page a conversion goes from.
    CodePageMismatch(std::string name, CodePage readsAs, CodePage expected, std::string option = {});

    const std::string& name() const { return m_name; }
    CodePage readsAs() const { return m_readsAs; }
    CodePage expected() const { return m_expected; }
    const std::string& option() const { return m_option; }

private:
    std::string m_name;
    CodePage m_readsAs;
    CodePage m_expected;
    std::string m_option;
};

}  // namespace lexmeld
