/*
 * Keeps the sample once, in UTF-8, and encodes it on request.
 */
#include "tests/support/RussianText.h"

namespace lexmeld::testing {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be local to this file.
const std::string_view kRussianMessages =
    "# Мельница у реки\r\n"
    "{200}{}{Мельник просит принести ему мешок зерна до заката.}\r\n"
    "{201}{}{Дорога к мельнице размыта дождём, идите через лес.}\r\n"
    "{202}{}{Вы нашли старый ключ. Похоже, он от сарая.}\r\n"
    "{203}{}{Сохранить игру перед выходом?}\r\n"
    "{204}{}{Спасибо! Теперь у деревни будет хлеб на всю зиму.}\r\n";

std::string RussianMessages(CodePage codePage) {
    // Every code page holds every character of the text.
    return EncodeUtf8(codePage, kRussianMessages).bytes;
}

}  // namespace lexmeld::testing
