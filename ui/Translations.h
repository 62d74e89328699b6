#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace lexmeld::ui {

/// The languages the windows speak besides English, the language their texts are written in, by
/// their codes ("ru"): one for each translation built into the program.
QStringList TranslatedLanguages();

/// Puts the windows' texts, the texts of Qt's own dialogs and the texts the libraries make (the
/// findings of the checks, for one: see SetTranslator) into the first language of `locale`'s
/// preferences (QLocale::uiLanguages) that has a translation, replacing the one installed before; an
/// English preference ahead of any such language, or none at all, leaves every text in English.
/// Windows and texts made afterwards are in that language. Returns the language's code, empty for
/// English.
QString InstallTranslations(const QLocale& locale);

}  // namespace lexmeld::ui
