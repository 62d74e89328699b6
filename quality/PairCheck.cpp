#include "quality/PairCheck.h"

#include <string>

#include "combine/KeyIndex.h"
#include "combine/MessageKey.h"
#include "quality/Characters.h"
#include "quality/MessageLine.h"
#include "quality/TextChecks.h"
#include "quality/TextQuote.h"

namespace lexmeld::quality {
namespace {

class PairChecker {
public:
    PairChecker(const PairSide& original, const PairSide& translation, const CheckSet& checks)
        : m_original(original),
          m_translation(translation),
          m_checks(checks),
          m_originalIndex(original.lines),
          m_translationIndex(translation.lines) {}

    std::vector<Finding> run() {
        const LineBuffer& first = m_original.lines;
        for (std::size_t i = 0; i < first.count(); ++i) {
            const std::string_view line = first.line(i);
            if (!IsMessageLine(line)) {
                continue;
            }
            const std::string_view key = ExtractKeyView(line);
            if (m_originalIndex.find(key).index != i) {
                continue;
            }
            const KeyIndex::Match partner = m_translationIndex.find(key);
            if (partner.index == KeyIndex::npos) {
                if (m_checks.has(Check::Untranslated)) {
                    add(Check::Untranslated, Side::First, i, key, "no line of the translation has this key", 0);
                }
            } else {
                compare(key, i, line, partner.index, partner.line);
            }
        }
        if (m_checks.has(Check::Obsolete)) {
            const LineBuffer& second = m_translation.lines;
            for (std::size_t i = 0; i < second.count(); ++i) {
                const std::string_view line = second.line(i);
                if (!IsMessageLine(line)) {
                    continue;
                }
                const std::string_view key = ExtractKeyView(line);
                if (m_translationIndex.find(key).index == i && m_originalIndex.find(key).index == KeyIndex::npos) {
                    add(Check::Obsolete, Side::Second, i, key, "no line of the original has this key", 0);
                }
            }
        }
        SortFindings(m_findings);
        return std::move(m_findings);
    }

private:
    void add(Check check, Side side, std::size_t index, std::string_view key, std::string message,
             std::size_t otherLine) {
        m_findings.push_back(Finding{check, side, index + 1, std::string(key), std::move(message), otherLine});
    }

    void compare(std::string_view key, std::size_t originalIndex, std::string_view originalLine,
                 std::size_t translationIndex, std::string_view translationLine) {
        const MessageLine a = ParseMessageLine(originalLine);
        const MessageLine b = ParseMessageLine(translationLine);
        if (!a.problem.empty() || !b.problem.empty()) {
            return;
        }
        if (m_checks.has(Check::Field)) {
            decode(m_originalText, m_original.codePage, a.field);
            decode(m_translationText, m_translation.codePage, b.field);
            if (m_originalText != m_translationText) {
                add(Check::Field, Side::Second, translationIndex, key,
                    "the FIELD is " + QuoteText(m_translationText) + ", the original's " +
                        QuoteText(m_originalText),
                    originalIndex + 1);
            }
        }
        decode(m_originalText, m_original.codePage, a.text);
        decode(m_translationText, m_translation.codePage, b.text);
        for (TextFinding& found : CheckTexts(m_originalText, m_translationText, m_checks)) {
            add(found.check, Side::Second, translationIndex, key, std::move(found.message), originalIndex + 1);
        }
    }

    static void decode(std::u32string& out, CodePage codePage, std::string_view bytes) {
        out.clear();
        AppendDecoded(out, codePage, bytes);
    }

    const PairSide& m_original;
    const PairSide& m_translation;
    const CheckSet& m_checks;
    KeyIndex m_originalIndex;
    KeyIndex m_translationIndex;
    std::u32string m_originalText;
    std::u32string m_translationText;
    std::vector<Finding> m_findings;
};

}  // namespace

std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks) {
    return PairChecker(original, translation, checks).run();
}

}  // namespace lexmeld::quality
