#pragma once

// Small conversions the Translate window's files share.
#include <QFile>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lexmeld::ui::translate_window {

/// A text of the session (UTF-8) as shown.
inline QString Shown(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

/// How many characters a UTF-8 text holds: the bytes it takes in an 8-bit code page.
inline std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// A field's text as a path, with the bytes the file system uses for it.
inline std::filesystem::path ToPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

inline QString KeyText(const QKeySequence& key) {
    return key.toString(QKeySequence::NativeText);
}

}  // namespace lexmeld::ui::translate_window
