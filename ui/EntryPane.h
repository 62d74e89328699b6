#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "translate/Suggestions.h"
#include "translate/WordDiff.h"
#include "ui/workspace/EntryChecks.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lexmeld::ui {

class TranslationEditor;

/// The entry a pane shows, as text for the window.
struct PaneEntry {
    QString key;
    QString field;
    QStringList comments;
    QString original;
    /// The previous original and how it became the original, when the entry needs review for it.
    std::optional<std::vector<DiffPiece>> originalChange;
    QString state;
    QString translation;
    /// Why the translation cannot be edited; empty when it can.
    QString locked;
    bool raw = false;
};

/// The editing pane of the Translate window: the entry's key, field, comment lines and original, the
/// previous original with the changed words marked, the translation's editor, the findings of its
/// checks (each can be ignored for the entry) and the suggestions, each taken with Alt and its number.
class EntryPane : public QWidget {
    Q_OBJECT

public:
    explicit EntryPane(QWidget* parent = nullptr);

    TranslationEditor* editor() const { return m_editor; }
    /// Shows the entry; nullopt shows none and disables the editor.
    void showEntry(const std::optional<PaneEntry>& entry);
    /// Shows the entry's state as it is now (a translation typed makes an untranslated entry translated).
    void showState(const QString& state);
    void showFindings(const std::vector<ShownFinding>& findings, const QStringList& texts);
    void showSuggestions(const std::vector<Suggestion>& suggestions);
    /// The finding chosen in the list (the first one when none is); nullopt when there are none.
    std::optional<EntryCheck> chosenFinding() const;
    /// The suggestion with this 0-based number; nullopt when there is none.
    std::optional<QString> suggestion(std::size_t number) const;

    /// The key that takes suggestion `number` (0-based): Alt+1 to Alt+9.
    static QKeySequence suggestionKey(std::size_t number);

signals:
    void ignoreRequested();

private:
    QLabel* m_key;
    QLabel* m_state;
    QLabel* m_comments;
    QPlainTextEdit* m_original;
    QLabel* m_changeTitle;
    QLabel* m_change;
    TranslationEditor* m_editor;
    QLabel* m_locked;
    QListWidget* m_findings;
    QPushButton* m_ignore;
    QListWidget* m_suggestions;
    std::vector<ShownFinding> m_shownFindings;
    std::vector<Suggestion> m_shownSuggestions;
};

/// The word diff as rich text: removed words struck through, added ones in bold.
QString DiffHtml(const std::vector<DiffPiece>& diff);

}  // namespace lexmeld::ui
