#include "quality/PairCheck.h"

#include <string>

#include "messages/KeyMerge.h"
#include "messages/MessageKey.h"
#include "quality/Characters.h"
#include "quality/MessageLine.h"
#include "quality/TextChecks.h"
#include "quality/TextQuote.h"

namespace lexmeld {
namespace {

class PairChecker {
public:
    PairChecker(const PairSide& original, const PairSide& translation, const CheckSet& checks,
                const FindingSink* sink = nullptr)
        : m_original(original), m_translation(translation), m_checks(checks), m_sink(sink) {}

    std::vector<Finding> run() {
        ForEachKey(m_original.lines, m_translation.lines, [this](const KeyLines& key) {
            // A lookup makes a key of any line; one not in braces is no message to translate, and its
            // structure findings tell what it is.
            if ((!key.first.empty() && !CarriesKey(m_original.lines.line(key.first.back()))) ||
                (!key.second.empty() && !CarriesKey(m_translation.lines.line(key.second.back())))) {
                return;
            }
            if (key.second.empty()) {
                if (m_checks.has(Check::Untranslated)) {
                    add(Check::Untranslated, Side::First, key.first.back(), key.key,
                        TrText("no line of the translation has this key"), 0);
                }
            } else if (key.first.empty()) {
                if (m_checks.has(Check::Obsolete)) {
                    add(Check::Obsolete, Side::Second, key.second.back(), key.key,
                        TrText("no line of the original has this key"), 0);
                }
            } else {
                compare(key.key, key.first.back(), key.second.back());
            }
        });
        SortFindings(m_findings);
        return std::move(m_findings);
    }

private:
    void add(Check check, Side side, std::size_t index, std::string_view key, Text message,
             std::size_t otherLine) {
        Finding finding{check, side, index + 1, std::string(key), std::move(message), otherLine};
        if (m_sink != nullptr) {
            (*m_sink)(std::move(finding));
            return;
        }
        m_findings.push_back(std::move(finding));
    }

    void compare(std::string_view key, std::size_t originalIndex, std::size_t translationIndex) {
        const LineParts a = ParseMessageLine(m_original.lines.line(originalIndex));
        const LineParts b = ParseMessageLine(m_translation.lines.line(translationIndex));
        if (!a.problem.empty() || !b.problem.empty()) {
            return;
        }
        if (m_checks.has(Check::Field)) {
            decode(m_originalText, m_original.codePage, a.field);
            decode(m_translationText, m_translation.codePage, b.field);
            if (m_originalText != m_translationText) {
                add(Check::Field, Side::Second, translationIndex, key,
                    TrText("the FIELD is %1, the original's %2",
                           {QuoteText(m_translationText), QuoteText(m_originalText)}),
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
    const FindingSink* m_sink;
    std::u32string m_originalText;
    std::u32string m_translationText;
    std::vector<Finding> m_findings;
};

}  // namespace

std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks) {
    return PairChecker(original, translation, checks).run();
}

void CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks,
               const FindingSink& sink) {
    PairChecker(original, translation, checks, &sink).run();
}

}  // namespace lexmeld
