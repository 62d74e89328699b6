// Loading arbitrary bytes: lines never hold a break, and text, save and load round-trip the lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messages/LineBuffer.h"
#include "fuzz/ScratchDir.h"
#include "tests/support/BufferLines.h"

using lexmeld::testing::LinesOf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto& dir = lexmeld::fuzz::ScratchDir();
    const auto file = dir / "lines.msg";
    lexmeld::fuzz::WriteBytes(file, bytes);

    lexmeld::LineBuffer loaded;
    loaded.loadFromFile(file);
    lexmeld::LineBuffer fromText;
    fromText.setText(bytes);
    // Reading the file and setting the same bytes as text must give the same lines.
    if (LinesOf(loaded) != LinesOf(fromText)) {
        std::abort();
    }
    for (std::size_t i = 0; i < loaded.count(); ++i) {
        // A break left inside a line would split it in two on the next save and load.
        if (loaded.line(i).find_first_of("\r\n") != std::string_view::npos) {
            std::abort();
        }
    }
    if (loaded.empty() != (loaded.count() == 0)) {
        std::abort();
    }

    lexmeld::LineBuffer again;
    again.setText(loaded.text());
    // This overwrites the input file, so the reload reads what was saved. Lines are compared, not
    // bytes, so a different style of line break would pass.
    loaded.saveToFile(file);
    lexmeld::LineBuffer reloaded;
    reloaded.loadFromFile(file);
    if (LinesOf(loaded) != LinesOf(again) || LinesOf(loaded) != LinesOf(reloaded)) {
        std::abort();
    }
    // Leaves the shared folder empty for the next input.
    std::filesystem::remove(file);
    return 0;
}
