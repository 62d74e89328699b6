/*
 * Draws random message lines from a seeded engine, so one seed and the same sequence of calls give
 * the same lines again. Each line takes a key, a text number and then a shape, in that order, so
 * adding or moving a draw changes what every seed yields.
 */
#include "tests/support/MessageGenerator.h"

namespace lexmeld::testing {

const std::vector<std::string>& SampleKeys() {
    static const std::vector<std::string> keys = {"", "1", "2", "10", " 1", "1 ", "A", "a", "\xea\xeb", "{"};
    return keys;
}

const std::vector<std::string>& MissingKeys() {
    static const std::vector<std::string> keys = {"404", "b", "\xeb"};
    return keys;
}

Lines MessageGenerator::lines(std::size_t maxCount, const std::vector<std::string>& keys) {
    // pick() stays below its bound, hence the 1: a maxCount of 3 gives 0 to 3 lines.
    Lines result(pick(maxCount + 1));
    for (std::string& line : result) {
        // `keys` must not be empty, as pick(0) would divide by zero.
        const std::string& key = keys[pick(keys.size())];
        const std::string text = std::to_string(pick(1000));
        switch (pick(9)) {
            case 0:
                line = "";
                break;
            case 1:
                line = "#{" + key + "}{}{" + text + "}";
                break;
            case 2:
                line = key + "}{}{" + text + "}";
                break;
            case 3:
                line = "{" + key;
                break;
            case 4:
                line = "}{" + key + "}";
                break;
            case 5:
                line = "   ";
                break;
            case 6:
                line = "no braces " + text;
                break;
            // Draws 7 and 8 both land here.
            default:
                line = "{" + key + "}{}{" + text + "}";
                break;
        }
    }
    return result;
}

}  // namespace lexmeld::testing
