#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "common/Error.h"
#include "exchange/ExchangeFile.h"
#include "exchange/MessagesToPo.h"
#include "exchange/PoToMessages.h"

namespace lexmeld::testing {

/// UTF-8 text in a code page; the test fails when the code page cannot hold all of it.
inline std::string InCodePage(CodePage codePage, std::string_view utf8) {
    Encoded encoded = EncodeUtf8(codePage, utf8);
    EXPECT_TRUE(encoded.unencodable.empty()) << "not in " << CanonicalName(codePage) << ": " << utf8;
    return std::move(encoded.bytes);
}

/// A small original with the usual things of a message file: comments above lines, a sound name
/// in the FIELD, placeholders, quotes, a brace inside a text, an empty text, a key used twice,
/// bytes after the text, a long line and an unkeyed line.
inline constexpr std::string_view kOriginal =
    "# Keeper of the lighthouse\r\n"
    "\r\n"
    "# The keeper greets the player.\r\n"
    "{100}{}{Welcome to the lighthouse, %s!}\r\n"
    "{101}{snd_door.wav}{The door is locked - find the key.}\r\n"
    "# Shown when the lamp runs out of oil\r\n"
    "{102}{}{The lamp flickers... and goes out.}\r\n"
    "{103}{}{Press {Enter} to continue}\r\n"
    "{104}{}{\"Who's there?\" the keeper asks.}\r\n"
    "{105}{}{You have %d coins (%d%% of the treasure).}\r\n"
    "{106}{}{}\r\n"
    "{107}{}{The storm howls over the sea, the waves break on the rocks, and the light turns and turns "
    "through the long night without an end in sight.}\r\n"
    "{108}{}{Left over}  \r\n"
    "{109}{}{Ship ahoy!}\r\n"
    "an unkeyed line\r\n"
    "{109}{}{Ship ahoy, captain!}\r\n"
    "{110}{}{Goodbye}\r\n";

/// Its Russian translation (UTF-8; every code page holds it): 102 is missing, 106 gets a text, 108
/// keeps its trailing blanks, 110 is written twice, 111 is only here, and 103 keeps its brace.
inline constexpr std::string_view kTranslation =
    "# Смотритель маяка\r\n"
    "{100}{}{Добро пожаловать на маяк, %s!}\r\n"
    "{101}{snd_door.wav}{Дверь заперта - найдите ключ.}\r\n"
    "{103}{}{Нажмите {Enter}, чтобы продолжить}\r\n"
    "{104}{}{\"Кто там?\" - спрашивает смотритель.}\r\n"
    "{105}{}{У вас %d монет (%d%% сокровищ).}\r\n"
    "{106}{}{Тишина}\r\n"
    "{107}{}{Буря воет над морем, волны бьются о скалы, а свет всё кружится и кружится всю долгую "
    "ночь, и конца ей не видно.}\r\n"
    "{108}{}{Остаток}  \r\n"
    "{109}{}{Корабль на горизонте, капитан!}\r\n"
    "{110}{}{До встречи}\r\n"
    "{110}{}{До свидания}\r\n"
    "{111}{}{Лишнее}\r\n";

/// MessagesToPo with names "en.msg" and "ru.msg"; the test fails when it throws.
inline ExchangeOutput MakePo(std::string_view original, const std::optional<std::string_view>& translation,
                             const MessagesToPoOptions& options = {}) {
    const ExchangeInput originalInput{original, "en.msg"};
    const ExchangeInput translationInput{translation.value_or(""), "ru.msg"};
    try {
        return MessagesToPo(originalInput, translation ? &translationInput : nullptr, options);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return {};
    }
}

/// PoToMessages with names "en.msg" and "ru.po".
inline MessagesFromPo MakeMessages(std::string_view original, std::string_view po,
                                   const PoToMessagesOptions& options = {}) {
    return PoToMessages({original, "en.msg"}, {po, "ru.po"}, options);
}

/// The reason of the lexmeld::Error that `run` throws; "no error" when it throws none.
template <typename Run>
std::string ErrorOf(Run&& run) {
    try {
        run();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

/// A PO file with a UTF-8 header (recording `codePage` when not empty) and then `entries`.
inline std::string PoText(std::string_view entries, std::string_view codePage = "") {
    std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    if (!codePage.empty()) {
        po += "\"X-Lexmeld-Code-Page: " + std::string(codePage) + "\\n\"\n";
    }
    return po + "\n" + std::string(entries);
}

/// The lines of a text, split at CR LF.
inline std::vector<std::string> CrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    return lines;
}

}  // namespace lexmeld::testing
