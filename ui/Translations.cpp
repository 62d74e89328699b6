#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>

#include "common/Text.h"

namespace lexmeld::ui {

namespace {

// Where the build puts the compiled translations among the program's resources: the windows' own, and
// the libraries' (lexmeld-cli's catalogues).
constexpr QLatin1String kTranslationFolder(":/lexmeld/i18n");
constexpr QLatin1String kLibraryTranslationFolder(":/lexmeld/library-i18n");
constexpr QLatin1String kTranslatorName("lexmeldTranslator");

/// The libraries' texts in the windows' language: the catalogue, and every translation it gave, kept
/// for as long as the program runs, as a Text may use one on any thread at any time.
struct LibraryTexts {
    std::mutex mutex;
    std::unique_ptr<QTranslator> catalog;
    /// By format and count (0 for a text without plural forms).
    std::map<std::pair<const char*, unsigned long>, const char*> given;
    std::unordered_set<std::string> kept;
};

LibraryTexts& Library() {
    static LibraryTexts texts;
    return texts;
}

const char* TranslateLibraryText(const char* format, const char* plural, unsigned long count) {
    LibraryTexts& texts = Library();
    const std::scoped_lock lock(texts.mutex);
    if (!texts.catalog) {
        return nullptr;
    }
    const std::pair key(format, plural == nullptr ? 0UL : count);
    if (const auto found = texts.given.find(key); found != texts.given.end()) {
        return found->second;
    }
    // lexmeld-cli's catalogue has no contexts; the plural form is the one for the count.
    const QString translation = texts.catalog->translate(
        "", format, nullptr,
        plural == nullptr ? -1 : static_cast<int>(std::min<unsigned long>(count, INT_MAX)));
    const char* given =
        translation.isNull() ? nullptr : texts.kept.insert(translation.toStdString()).first->c_str();
    texts.given.emplace(key, given);
    return given;
}

/// Has the libraries' texts shown in the language `code` from now on; in English for an empty code.
void InstallLibraryTexts(const QString& code) {
    LibraryTexts& texts = Library();
    {
        const std::scoped_lock lock(texts.mutex);
        texts.given.clear();
        texts.catalog.reset();
        if (!code.isEmpty()) {
            auto catalog = std::make_unique<QTranslator>();
            if (catalog->load(QStringLiteral("lexmeld-cli_") + code, kLibraryTranslationFolder)) {
                texts.catalog = std::move(catalog);
            }
        }
    }
    SetTranslator(code.isEmpty() ? nullptr : TranslateLibraryText);
}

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
            break;
        }
        if (translated.contains(code)) {
            // Qt's own texts (the buttons of a message box, the file dialog) come from the Qt
            // translations installed on the system, when there are any.
            Install(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            Install(QStringLiteral("lexmeld_") + code, kTranslationFolder);
            InstallLibraryTexts(code);
            return code;
        }
    }
    InstallLibraryTexts({});
    return {};
}

}  // namespace lexmeld::ui
