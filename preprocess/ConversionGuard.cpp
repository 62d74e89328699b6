#include "preprocess/ConversionGuard.h"

#include <optional>
#include <string>

#include "common/FileError.h"
#include "common/FileReader.h"
#include "preprocess/ChainTable.h"
#include "common/CodePageDetect.h"
#include "common/CodePageMismatch.h"

namespace lexmeld {

void GuardConversion(FileReader& source, const PreprocessOptions& options) {
    const std::optional<ConversionCodePages> pages = CodePagesOf(options.codePage);
    if (!options.guardConversion || !pages) {
        return;
    }
    // The conversion sees the bytes the repairs and Replace leave. A byte on which they fail fails
    // the pass later anyway; here it is looked at as it is.
    PreprocessOptions before = options;
    before.codePage = CodePageConversion::None;
    const ChainTable chain = ComposeChain(before);
    const std::string sample =
        SampleOf(source.size(), [&](std::uint64_t offset, std::size_t length, std::string& into) {
            const std::size_t start = into.size();
            into.resize(start + length);
            into.resize(start + source.readAt(offset, into.data() + start, length));
            for (std::size_t i = start; i < into.size(); ++i) {
                into[i] = static_cast<char>(chain.value[static_cast<unsigned char>(into[i])]);
            }
        });
    if (const std::optional<CodePage> readsAs = ReadsAsAnother(sample, pages->from)) {
        throw CodePageMismatch(Quoted(source.path()), *readsAs, pages->from);
    }
}

}  // namespace lexmeld
