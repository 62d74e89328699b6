#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "messages/LargeAllocator.h"

namespace lexmeld {

class OutputSink;

/// An ordered list of 8-bit lines, held byte for byte. Lines end at CR LF, a lone LF or a lone CR;
/// a final line break adds no empty line.
class LineBuffer {
public:
    /// Replaces the content with the file's lines. Throws lexmeld::Error; the content is unchanged then.
    void loadFromFile(const std::filesystem::path& path);
    /// Writes every line followed by CR LF, beside the file and then renamed over it.
    /// Throws lexmeld::Error; an existing file is unchanged then.
    void saveToFile(const std::filesystem::path& path) const;
    /// Writes every line followed by CR LF into `output` and commits it. Throws lexmeld::Error as the
    /// output does.
    void saveTo(OutputSink& output) const;

    void clear();
    /// The lines joined by CR LF, with a final CR LF kept when the last line is empty, so that
    /// setText(text()) gives the same lines; empty only when there are no lines.
    std::string text() const;
    /// Replaces the content with `text`, divided into lines as a loaded file is.
    void setText(std::string_view text);
    /// setText that takes the storage of `text` when its lines all end in CR LF (bytes() then begins
    /// with its bytes) and leaves it empty; otherwise `text` is left as it is. Without room for two
    /// more bytes, the storage may grow by a CR LF for a last line without one.
    void takeText(LargeString& text);
    /// True when there are no lines (a buffer of one empty line is not empty).
    bool empty() const;

    std::size_t count() const { return m_starts.size(); }
    /// The line at a 0-based index, without its break; valid until the buffer changes.
    std::string_view line(std::size_t index) const {
        const std::size_t start = m_starts[index];
        const std::size_t end =
            (index + 1 < m_starts.size() ? m_starts[index + 1] : m_data.size()) - kBreakSize;
        return {m_data.data() + start, end - start};
    }
    /// Has the processor fetch the line at `index` ahead of its use: a hint for reading lines out of
    /// order, which changes nothing.
    void prefetch(std::size_t index) const { __builtin_prefetch(m_data.data() + m_starts[index]); }
    /// Appends a line; an empty string appends an empty line.
    void add(std::string_view line);
    /// Every line followed by CR LF, the bytes saveToFile writes; valid until the buffer changes.
    std::string_view bytes() const { return m_data; }

private:
    friend class LineBufferWriter;

    /// The CR LF that follows every line.
    static constexpr std::size_t kBreakSize = 2;

    /// Takes `bytes` as the content; returns them when they had to be copied, to end every line in CR LF.
    LargeString adopt(LargeString bytes);

    // Every line followed by CR LF, exactly the bytes saveToFile writes.
    LargeString m_data;
    // Offset in m_data where each line starts.
    LargeVector<std::size_t> m_starts;
};

}  // namespace lexmeld
