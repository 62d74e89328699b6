/*
 * Puts CLI11's usage errors into the user's language by recognising the English sentence and
 * pulling out its names and values. ParseErrorText picks a helper by the error's type; the helper
 * matches the message against known shapes with Parts or Before and fills a translated sentence
 * with what it found. A helper returns nullopt when no shape fits, and the original message is
 * then shown unchanged. The literal pieces must therefore match CLI11's wording to the letter,
 * capitals and spaces included.
 */
#include "cli/ParseErrorText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Messages.h"
#include "common/Text.h"

namespace lexmeld::cli {
namespace {

// CLI11 carries the names and values of an error only inside its English message, so the message
// is taken apart by the shapes its error types make; one of another shape stays as it is.

/// The parts of `text` between the literal pieces of `shape`, or nullopt when `text` does not have
/// that shape. The last part runs to the end of `text`.
std::optional<std::vector<std::string>> Parts(std::string_view text,
                                              std::initializer_list<std::string_view> shape) {
    // For the shape {"", ": At least ", " required but received "}, the text "--size: At least 2
    // required but received 1" gives "--size", "2" and "1". The first piece must open the text and
    // yields no part, so an empty one lets the first part start at once.
    std::vector<std::string> parts;
    std::size_t at = 0;
    bool first = true;
    for (const std::string_view piece : shape) {
        if (first) {
            first = false;
            if (!text.starts_with(piece)) {
                return std::nullopt;
            }
            at = piece.size();
            continue;
        }
        const std::size_t found = text.find(piece, at);
        // An empty part counts as a mismatch, so callers may rely on each part having at least one
        // character.
        if (found == std::string_view::npos || found == at) {
            return std::nullopt;
        }
        parts.emplace_back(text.substr(at, found - at));
        at = found + piece.size();
    }
    // The same rule for the last part: nothing after the final piece means no match.
    if (at >= text.size()) {
        return std::nullopt;
    }
    parts.emplace_back(text.substr(at));
    return parts;
}

/// `text` without `suffix` when it ends so.
std::optional<std::string> Before(std::string_view text, std::string_view suffix) {
    // Equal length is refused as well, since nothing would remain in front of the suffix.
    if (text.size() <= suffix.size() || !text.ends_with(suffix)) {
        return std::nullopt;
    }
    return std::string(text.substr(0, text.size() - suffix.size()));
}

// The number that selects a plural form, or 0 for text that is not a plain number. Stopping at
// nine digits keeps std::stoul from throwing, as 999999999 fits even a 32-bit unsigned long.
unsigned long Count(const std::string& digits) {
    const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    return number && digits.size() < 10 ? std::stoul(digits) : 0;
}

std::optional<std::string> Required(std::string_view message) {
    // Tested first because this sentence also ends in " is required" and would otherwise be taken
    // for an option called "A subcommand".
    if (message == "A subcommand is required") {
        return Tr("A subcommand is required");
    }
    if (const std::optional<std::string> name = Before(message, " is required")) {
        return Fill(Tr("%1 is required"), {*name});
    }
    return std::nullopt;
}

std::optional<std::string> Extras(std::string_view message) {
    if (const auto one = Parts(message, {"The following argument was not expected: "})) {
        return TrPlural("The following argument was not expected: %1",
                        "The following arguments were not expected: %1", 1, {one->front()})
            .translated();
    }
    if (const auto many = Parts(message, {"The following arguments were not expected: "})) {
        const std::string& list = many->front();
        // The arguments are joined by blanks, so "a b c" has two blanks and counts as 3. The
        // number only selects the plural form and is not shown; the lower limit of 2 keeps the
        // plural sentence that CLI11 chose.
        const auto count = static_cast<unsigned long>(std::count(list.begin(), list.end(), ' ') + 1);
        return TrPlural("The following argument was not expected: %1",
                        "The following arguments were not expected: %1", std::max(count, 2UL), {list})
            .translated();
    }
    return std::nullopt;
}

std::optional<std::string> Mismatch(std::string_view message) {
    if (const std::optional<std::string> given = Before(message, " missing")) {
        // "NAME: N required TYPE missing": the option was given without its value.
        if (const auto parts = Parts(*given, {"", ": ", " required "})) {
            // From "--size: 1 required TEXT missing" the parts are "--size", "1" and "TEXT"; the
            // type is dropped. A count of 1 gives the sentence without a number, 2 gives "needs at
            // least 2 values".
            return TrPlural("%1 needs a value", "%1 needs at least %2 values", Count((*parts)[1]),
                            {(*parts)[0], (*parts)[1]})
                .translated();
        }
    }
    if (const auto parts = Parts(message, {"", ": At least ", " required but received "})) {
        return TrPlural("%1 needs at least %2 value, not %3", "%1 needs at least %2 values, not %3",
                        Count((*parts)[1]), {(*parts)[0], (*parts)[1], (*parts)[2]})
            .translated();
    }
    // The capital M is CLI11's own spelling, unlike "At least" above; the search is
    // case-sensitive.
    if (const auto parts = Parts(message, {"", ": At Most ", " required but received "})) {
        return TrPlural("%1 takes at most %2 value, not %3", "%1 takes at most %2 values, not %3",
                        Count((*parts)[1]), {(*parts)[0], (*parts)[1], (*parts)[2]})
            .translated();
    }
    return std::nullopt;
}

std::optional<std::string> Invalid(std::string_view message) {
    // "NAME: VALUE not in {A,B}", as IsMember says it.
    if (const auto parts = Parts(message, {"", ": ", " not in {"}); parts && message.ends_with('}')) {
        // For "--untranslated: all not in {original,skip}" the last part is "original,skip}". The
        // closing brace is removed and the commas become blanks, which leaves "original skip".
        std::string allowed = (*parts)[2];
        allowed.pop_back();
        std::replace(allowed.begin(), allowed.end(), ',', ' ');
        return Fill(Tr("%1: \"%2\" is not one of: %3"), {(*parts)[0], (*parts)[1], allowed});
    }
    if (const auto parts = Parts(message, {"The value ", " is not an allowed value for "})) {
        // This message names the value before the option, so the parts are passed in reverse to
        // give the same "option: value" order as the other sentences.
        return Fill(Tr("%1: \"%2\" is not an allowed value"), {(*parts)[1], (*parts)[0]});
    }
    if (const auto parts = Parts(message, {"Could not convert: ", " = "})) {
        return Fill(Tr("%1: \"%2\" is not an allowed value"), {(*parts)[0], (*parts)[1]});
    }
    return std::nullopt;
}

std::optional<std::string> Together(std::string_view message, bool excludes) {
    // The two sentences differ only in the verb, yet each has its own Tr call with a full literal,
    // so that xgettext finds both and translators see whole sentences.
    if (const auto parts = Parts(message, {"", excludes ? " excludes " : " requires "})) {
        return Fill(excludes ? Tr("%1 excludes %2") : Tr("%1 requires %2"), {(*parts)[0], (*parts)[1]});
    }
    return std::nullopt;
}

}  // namespace

std::string ParseErrorText(const CLI::ParseError& error) {
    // A view into the exception's own text, valid as long as error is. The helpers return strings
    // of their own.
    const std::string_view message = error.what();
    std::optional<std::string> text;
    // These CLI11 types all derive directly from ParseError and not from one another, so the order
    // of the tests does not affect the result.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        text = Required(message);
    } else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        text = Extras(message);
    } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        text = Mismatch(message);
    } else if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr ||
               dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        text = Invalid(message);
    } else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        text = Together(message, true);
    } else if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        text = Together(message, false);
    }
    // Covers both an error type without a helper and a message whose shape no helper knew.
    return text.value_or(std::string(message));
}

}  // namespace lexmeld::cli
