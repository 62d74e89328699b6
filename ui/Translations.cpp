#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace lexmeld::ui {

namespace {

// Where the build puts the compiled translations among the program's resources.
const QString kTranslationFolder = QStringLiteral(":/lexmeld/i18n");
const QString kTranslatorName = QStringLiteral("lexmeldTranslator");

QString LanguageCode(const QString& uiLanguage) {
    return QLocale::languageToCode(QLocale(uiLanguage).language());
}

void RemoveInstalledTranslators() {
    QCoreApplication* app = QCoreApplication::instance();
    for (QTranslator* translator :
         app->findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void Install(const QString& file, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(kTranslatorName);
    if (translator->load(file, folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

QStringList TranslatedLanguages() {
    QStringList languages;
    for (const QString& file : QDir(kTranslationFolder).entryList({QStringLiteral("lexmeld_*.qm")})) {
        languages << file.mid(8, file.size() - 8 - 3);
    }
    return languages;
}

QString InstallTranslations(const QLocale& locale) {
    RemoveInstalledTranslators();
    const QStringList translated = TranslatedLanguages();
    for (const QString& uiLanguage : locale.uiLanguages()) {
        QString code = LanguageCode(uiLanguage);
        if (code == QLatin1String("en")) {
            return {};
        }
        if (translated.contains(code)) {
            // Qt's own texts (the buttons of a message box, the file dialog) come from the Qt
            // translations installed on the system, when there are any.
            Install(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            Install(QStringLiteral("lexmeld_") + code, kTranslationFolder);
            return code;
        }
    }
    return {};
}

}  // namespace lexmeld::ui
