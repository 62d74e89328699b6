#include "translate/WordDiff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/CodePage.h"
#include "quality/Characters.h"

namespace lexmeld {
namespace {

// Beyond this many cells of the table the texts are shown as one removal and one addition: a
// message text is far shorter, and a pathological one must not take the memory.
constexpr std::size_t kMostCells = std::size_t{4} << 20;

/// The text cut into words and the runs of other characters between them.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    bool startIsWord = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [character, length] = NextUtf8Character(text, pos);
        const bool word = IsAlnum(character);
        if (pos == 0) {
            startIsWord = word;
        } else if (word != startIsWord) {
            tokens.push_back(text.substr(start, pos - start));
            start = pos;
            startIsWord = word;
        }
        pos += length;
    }
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
    return tokens;
}

void Add(std::vector<DiffPiece>& diff, DiffPiece::Kind kind, std::string_view text) {
    if (!diff.empty() && diff.back().kind == kind) {
        diff.back().text += text;
    } else {
        diff.push_back({kind, std::string(text)});
    }
}

/// Puts each Removed piece before the Added piece next to it, so that a change reads old, then new.
void OrderChanges(std::vector<DiffPiece>& diff) {
    std::vector<DiffPiece> ordered;
    for (std::size_t i = 0; i < diff.size();) {
        if (diff[i].kind == DiffPiece::Kind::Same) {
            ordered.push_back(std::move(diff[i++]));
            continue;
        }
        std::string removed;
        std::string added;
        for (; i < diff.size() && diff[i].kind != DiffPiece::Kind::Same; ++i) {
            (diff[i].kind == DiffPiece::Kind::Removed ? removed : added) += diff[i].text;
        }
        if (!removed.empty()) {
            ordered.push_back({DiffPiece::Kind::Removed, std::move(removed)});
        }
        if (!added.empty()) {
            ordered.push_back({DiffPiece::Kind::Added, std::move(added)});
        }
    }
    diff = std::move(ordered);
}

}  // namespace

std::vector<DiffPiece> DiffWords(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = Tokens(before);
    const std::vector<std::string_view> b = Tokens(after);
    std::vector<DiffPiece> diff;
    if ((a.size() + 1) * (b.size() + 1) > kMostCells) {
        Add(diff, DiffPiece::Kind::Removed, before);
        Add(diff, DiffPiece::Kind::Added, after);
        std::erase_if(diff, [](const DiffPiece& piece) { return piece.text.empty(); });
        return diff;
    }
    // common[i][j]: the length of the longest common sequence of a[i..] and b[j..].
    const std::size_t width = b.size() + 1;
    std::vector<std::uint32_t> common((a.size() + 1) * width, 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i * width + j] = a[i] == b[j]
                                        ? common[(i + 1) * width + j + 1] + 1
                                        : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            Add(diff, DiffPiece::Kind::Same, a[i]);
            ++i;
            ++j;
        } else if (j == b.size() ||
                   (i < a.size() && common[(i + 1) * width + j] >= common[i * width + j + 1])) {
            Add(diff, DiffPiece::Kind::Removed, a[i++]);
        } else {
            Add(diff, DiffPiece::Kind::Added, b[j++]);
        }
    }
    OrderChanges(diff);
    return diff;
}

std::string ShowDiff(const std::vector<DiffPiece>& diff) {
    std::string shown;
    for (const DiffPiece& piece : diff) {
        switch (piece.kind) {
            case DiffPiece::Kind::Same:
                shown += piece.text;
                break;
            case DiffPiece::Kind::Removed:
                shown += "[-" + piece.text + "-]";
                break;
            case DiffPiece::Kind::Added:
                shown += "{+" + piece.text + "+}";
                break;
        }
    }
    return shown;
}

}  // namespace lexmeld
