#pragma once

#include <string_view>

namespace lexmeld {

/// True when `text` reads as a C format string that a program passes arguments to, as GNU gettext's
/// c-format check reads it: every directive is valid, at least one takes an argument, numbered
/// arguments are all used, and no directive looks like a percent sign followed by text ("50% off",
/// "100%% done" with a width between, "%5%"). An entry whose msgid is such a text is worth the
/// c-format flag: PO editors and msgfmt --check-format then hold its translation to the same
/// arguments, and a text that is not such a format is never held to it.
bool IsCFormat(std::string_view text);

}  // namespace lexmeld
