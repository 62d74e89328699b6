#pragma once

#include <string>
#include <vector>

#include "common/CodePage.h"

namespace lexmeld::testing {

/// A key with its English original and Russian translation, in UTF-8.
struct SampleMessage {
    const char* key;
    const char* original;
    const char* translation;
};

/// Messages of a game's texts, translated well: placeholders, quotes, tags, numbers, escapes and
/// blanks kept as the original has them. No check of a pair finds anything in them.
inline const std::vector<SampleMessage>& CleanMessages() {
    static const std::vector<SampleMessage> messages = {
        {"100", "New game", "Новая игра"},
        {"101", "Load game", "Загрузить игру"},
        {"102", "You have %d caps.", "У вас %d крышек."},
        {"103", "%s hits %s for %d points of damage.", "%s попадает по %s: %d ед. урона."},
        {"104", "Name: ", "Имя: "},
        {"105", "\"Welcome to Vault City,\" the guard says.",
         "\"Добро пожаловать в Город-Убежище\", говорит охранник."},
        {"106", "<b>Warning:</b> radiation level is %d rads.", "<b>Внимание:</b> уровень радиации %d рад."},
        {"107", "Press [Enter] to continue", "Нажмите [Enter], чтобы продолжить"},
        {"108", "Level 5 reached!", "Достигнут уровень 5!"},
        {"109", "%1$s gives %2$d caps to you", "%2$d крышек вам даёт %1$s"},
        {"110", "Item: %(name)s", "Предмет: %(name)s"},
        {"111", "C:\\GAMES\\FALLOUT", "C:\\GAMES\\FALLOUT"},
        {"112", "OK", "OK"},
        {"113", "Loading...", "Загрузка..."},
        {"114", "  Agility  ", "  Ловкость  "},
    };
    return messages;
}

/// Messages each translated with a fault that a check of a pair finds, and two left untranslated
/// (empty, blank) that only the key report may speak of.
inline const std::vector<SampleMessage>& FaultyMessages() {
    static const std::vector<SampleMessage> messages = {
        {"200", "Vault 13", "Vault 13"},
        {"201", "You found %d stimpaks.", "Вы нашли стимуляторы."},
        {"202", "Strength (ST)", "Сила ST)"},
        {"203", "Game saved.", "Игра сохранена"},
        {"204", "...and then darkness.", "И тут наступила тьма."},
        {"205", "  Perception", "Восприятие"},
        {"206", "Name: ", "Имя:"},
        {"207", "Strength.  Agility.", "Сила. Ловкость."},
        {"208", "You need 25 caps.", "Вам нужно двадцать пять крышек."},
        {"209", "Hello, stranger.", "здравствуй, незнакомец."},
        {"210", "First line\\nSecond line", "Первая строка Вторая строка"},
        {"211", "X", "Крестик"},
        {"212", "Critical hit!", "!"},
        {"213", "<b>Danger!</b>", "Опасность!"},
        {"214", "<a href=\"vault.html\">Vault</a>", "<a href=\"ubezhishe.html\">Убежище</a>"},
        {"215", "Loading...", "Загрузка…"},
        {"216", "%s of %d", "%d из %s"},
        {"217", "Done.", ""},
        {"218", "Done.", "   "},
    };
    return messages;
}

/// The messages as the lines of a message file, "{KEY}{}{TEXT}" with CR LF, in a code page.
inline std::string MessageFile(const std::vector<SampleMessage>& messages, bool translations,
                               CodePage codePage) {
    std::string utf8;
    for (const SampleMessage& message : messages) {
        utf8 += std::string("{") + message.key + "}{}{" +
                (translations ? message.translation : message.original) + "}\r\n";
    }
    return EncodeUtf8(codePage, utf8).bytes;
}

}  // namespace lexmeld::testing
