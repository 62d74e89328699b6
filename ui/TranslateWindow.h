#pragma once

#include <QMainWindow>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/workspace/EntryChecks.h"
#include "ui/workspace/EntryFilter.h"
#include "ui/workspace/TextSearch.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace lexmeld {
class Error;
}

namespace lexmeld::ui {

struct ActionOutcome;
class Dialogs;
class EntryFacts;
class EntryListView;
class EntryPane;
class ConsistencyFinder;
class EntryScan;
class FilenameEdit;
class ReplaceBar;
class RunController;
class SessionEntries;
class DictionaryChecker;
class SpellChecker;
class SuggestionFinder;
struct EntryRow;

/// The window a translator works in: the entries of an original and its translation in a list that a
/// filter and a search narrow, the editing pane of the current entry, and a status line. Every action
/// has a key (see the menus); opening, saving, reading again, restoring the journal and replacing run
/// on another thread with the window painting, and the checks of every entry and the search run beside
/// the window on threads of their own.
///
/// A typed translation reaches the session when the translator moves on, accepts the entry, saves or
/// stops typing for a moment; the session's journal keeps it safe from then on. An entry being edited
/// stays in the list, whatever the filter, until the translator moves on.
class TranslateWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TranslateWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TranslateWindow() override;
    TranslateWindow(const TranslateWindow&) = delete;
    TranslateWindow& operator=(const TranslateWindow&) = delete;

    /// Opens the pair in the background, after asking what to do with unsaved edits of the pair open
    /// now (false, and nothing opened, when the user cancels). A translation that does not exist yet is
    /// a new one; an empty `translation` asks where the new translation is to be saved. `previous`, when
    /// not empty, is the version of the original the translation was made from: the translated entries
    /// whose original changed since then need review, with the changed words shown.
    bool openPair(const QString& original, const QString& translation, const QString& previous = {});
    /// Asks what to do with unsaved edits (Save, Discard, Cancel) and closes the pair; false when the
    /// user cancels or a save is needed first (the window closes the pair once it is saved).
    bool closePair();

    /// The spell checker the translation editor asks; none underlines no word. Not owned.
    void setSpellChecker(SpellChecker* checker);
    /// Checks the spelling with the installed dictionary `name` ("ru_RU"), the user's own words
    /// included; an empty name checks none. False, with the reason shown, when it cannot be loaded.
    bool useDictionary(const std::string& name);

    /// True while a run goes or the checks or a search still work through the entries.
    bool busy() const;
    /// True while a run goes.
    bool running() const;
    /// The session, once a pair is open.
    const SessionEntries* entries() const { return m_entries.get(); }
    /// The entry shown in the editing pane.
    std::optional<std::size_t> currentEntry() const { return m_current; }
    /// The entries the list shows, in order.
    const EntryRows& rows() const { return m_rows; }
    const EntryFilter& filter() const { return m_filter; }
    /// The findings of an entry as the list marks them (the current one's as typed).
    FindingMask findingsOf(std::size_t entry) const;

    /// The length limit of maxlength; none checks no length. Kept for the next window.
    void setLengthLimit(std::optional<LengthLimit> limit);
    const CheckSettings& checkSettings() const { return m_checkSettings; }

    /// The action of the given object name ("save", "acceptAndNext", ...), for tests and menus.
    QAction* action(const char* name) const;

public slots:
    void save();
    void undo();
    void redo();
    void acceptAndNext();
    void nextEntry();
    void previousEntry();
    void nextNeedingWork();
    void previousNeedingWork();
    void setFilter(const lexmeld::ui::EntryFilter& filter);
    void showReplaceBar();

signals:
    /// A pair was opened, or failed to open.
    void opened();
    /// The window closed (after asking about unsaved edits).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    QWidget* buildOpenPanel();
    QWidget* buildFilterBar();
    QAction* addAction(const char* name, const QString& text, const QKeySequence& key,
                       void (TranslateWindow::*slot)());

    // Runs and the pair.
    void startRun(std::function<void()> work, std::function<void(const ActionOutcome&)> done);
    void runFinished(const ActionOutcome& outcome);
    void pairOpened();
    void offerJournal();
    void saveWith(bool substitute);
    void saved(const ActionOutcome& outcome, bool substitute, std::size_t countBefore,
               const std::optional<std::string>& currentKey);
    bool anyUnencodable() const;
    void afterReading(std::size_t countBefore, const std::optional<std::string>& currentKey);
    void takeRunStates();
    void reloadPair();
    void afterChange(const std::vector<std::size_t>& changed);
    void stopScans();
    void learnStates();
    void learnFacts();
    void learnGroups();
    void groupsLearnt();
    /// Asks for the length limit in a small dialog.
    void chooseLengthLimit();
    /// The length limit kept from an earlier window.
    static std::optional<LengthLimit> keptLengthLimit();
    /// The entry's state: as the facts know it, else asked of the session and kept.
    EntryState stateOf(std::size_t entry) const;
    void factsLearnt();
    void showLearnt();
    void setBusyLook(bool busy);

    // Rows and the current entry.
    /// Shows the entries the filter and the search let through; with `pin`, the current entry stays
    /// shown whatever they say (a refresh while it is being edited), else it stays current only when shown.
    void refilter(bool pin);
    void applySearch();
    void startSearch(std::vector<std::uint32_t> candidates, bool all);
    void showRows();
    EntryRow rowData(std::size_t row) const;
    std::optional<std::size_t> currentRow() const;
    void moveTo(std::optional<std::size_t> entry, bool focusEditor);
    void moveToRow(std::size_t row);
    void leaveCurrent();
    bool stillShown(std::size_t entry) const;
    void loadCurrent();
    std::optional<std::size_t> findNeedingWork(bool forward) const;

    // The current entry's translation as typed.
    void typed();
    bool commit();
    void checkCurrent();
    EntryState liveState() const;
    void showFindings();
    void showSuggestions();
    void ignoreFinding();
    void toggleReview();
    void copyOriginal();
    void takeSuggestion(std::size_t number);

    // Replace.
    void planReplace();
    void replaceAll();

    /// Counts the entries of each state anew, and their words.
    void recount();
    /// Takes note of the entry's state as the session has it now, and counts it there.
    void noteState(std::size_t entry);
    /// Takes note of which of `changed` now differ from the file.
    void noteEdited(const std::vector<std::size_t>& changed);
    /// Shows the counts, the code page and the current text's length.
    void updateStatus();
    void updateActions();
    void showFailure(const QString& text, const QString& detail);
    /// Why a call of the session failed, in the user's language.
    static QString reasonOf(const Error& error);
    QString fileName(const std::filesystem::path& path) const;

    Dialogs& m_dialogs;
    SpellChecker* m_spellChecker = nullptr;
    std::unique_ptr<DictionaryChecker> m_dictionary;
    std::unique_ptr<SessionEntries> m_entries;
    std::unique_ptr<EntryFacts> m_facts;
    std::unique_ptr<SuggestionFinder> m_suggestions;
    std::unique_ptr<ConsistencyFinder> m_consistency;
    CheckSettings m_checkSettings;
    bool m_statesKnown = false;
    // What the facts scan learns: the states (first), the checks and the words, then the groups of
    // inconsistent and reused.
    enum class ScanPhase { States, Facts, Groups };
    ScanPhase m_scanPhase = ScanPhase::States;
    bool m_factsKnown = false;
    bool m_groupsKnown = false;
    bool m_factsWithSuggestions = false;
    bool m_suggestionsReady = false;
    // What a run made, taken over once it is over.
    std::unique_ptr<SessionEntries> m_opening;
    // The states a save or a reload read again, on the run's thread.
    std::vector<EntryState> m_runStates;
    std::function<void(const ActionOutcome&)> m_afterRun;
    bool m_closeAfterRun = false;
    bool m_closeAfterSave = false;
    bool m_runChangedOnDisk = false;
    // What to do once a save has succeeded: close the window, or open another pair.
    std::function<void()> m_afterSave;
    bool m_loading = false;

    EntryRows m_rows;
    EntryFilter m_filter;
    TextSearch m_search;
    bool m_searching = false;
    std::optional<std::size_t> m_current;
    std::string m_liveText;
    std::vector<ShownFinding> m_liveFindings;
    FindingMask m_liveMask = 0;
    // Counts changes of translations, so that a replace knows its preview is out of date.
    std::uint64_t m_changes = 0;
    // The entries of each state, and which entries differ from the file: kept up to date as entries
    // change, as counting them all again takes a while on a large pair.
    StateCounts m_counts;
    std::vector<bool> m_edited;
    std::size_t m_editedCount = 0;

    // What a replace would change, and what it was made from.
    struct Plan {
        QString find;
        QString replacement;
        SearchOptions options;
        std::uint64_t changes = 0;
        std::vector<std::pair<std::size_t, std::string>> texts;
        bool complete = false;
    };
    std::shared_ptr<Plan> m_plan;

    std::unique_ptr<RunController> m_runs;
    EntryScan* m_factsScan;
    EntryScan* m_searchScan;
    EntryScan* m_replaceScan;
    QTimer* m_commitTimer;
    QTimer* m_searchTimer;
    QTimer* m_replaceTimer;

    QStackedWidget* m_pages;
    FilenameEdit* m_originalField;
    FilenameEdit* m_translationField;
    FilenameEdit* m_previousField;
    QPushButton* m_openButton;
    QComboBox* m_filterChoice;
    QComboBox* m_checkChoice;
    QLineEdit* m_searchField;
    QCheckBox* m_wholeWords;
    ReplaceBar* m_replaceBar;
    EntryListView* m_list;
    EntryPane* m_pane;
    QLabel* m_countsLabel;
    QLabel* m_codePageLabel;
    QLabel* m_bytesLabel;
    QLabel* m_progressLabel;
    QLabel* m_noteLabel;
};

}  // namespace lexmeld::ui
