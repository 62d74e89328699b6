#pragma once

#include <QCoreApplication>
#include <QString>

#include "common/CodePage.h"
#include "preprocess/ByteConversion.h"

namespace lexmeld::ui {

/// The tooltips of the byte repairs and the code page items: which bytes each changes, with the
/// characters they stand for, in the window's language.
class OptionTips {
    Q_DECLARE_TR_FUNCTIONS(lexmeld::ui::OptionTips)

public:
    /// What the repairs turned on in `repair` change, with the characters as `shownIn` reads the bytes.
    static QString repair(const PreprocessOptions& repair, CodePage shownIn);
    /// What the code page item of `conversion` changes (for None: that nothing changes).
    static QString conversion(CodePageConversion conversion);
};

}  // namespace lexmeld::ui
