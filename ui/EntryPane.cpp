/*
 * Shows one entry for editing and answers which finding or suggestion the user means. showEntry()
 * with an entry fills the left column only, so the caller also has to call showFindings() and
 * showSuggestions(), or the lists keep the previous entry's rows. These two store copies of what
 * they list, and chosenFinding() and suggestion() answer from the copies by row number. Ignoring a
 * finding is left to the owner: the pane only emits ignoreRequested().
 */
#include "ui/EntryPane.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/TranslationEditor.h"

namespace lexmeld::ui {

namespace {

// A letter marked with & in the text becomes a shortcut that moves the focus to the buddy; with a
// null buddy the label is just a title.
QLabel* newTitle(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString shown(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

// Keeps the pieces in their order. With "old" removed, "new" added and " word" the same, the
// result reads oldnew word, the first part struck through and the second bold.
QString DiffHtml(const std::vector<DiffPiece>& diff) {
    QString html;
    for (const DiffPiece& piece : diff) {
        // Escaping has to come before the markup is added: angle brackets or an ampersand in an
        // entry's text would otherwise be read as HTML by the label.
        const QString text = shown(piece.text).toHtmlEscaped();
        switch (piece.kind) {
            case DiffPiece::Kind::Same:
                html += text;
                break;
            case DiffPiece::Kind::Removed:
                html += QStringLiteral("<s style=\"color:#c0392b\">%1</s>").arg(text);
                break;
            case DiffPiece::Kind::Added:
                html += QStringLiteral("<b style=\"color:#1e8449\">%1</b>").arg(text);
                break;
        }
    }
    return html;
}

// Counts up from Qt::Key_1, so 0 gives Alt+1 and 8 gives Alt+9. The digit keys end there.
QKeySequence EntryPane::suggestionKey(std::size_t number) {
    return {Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(number))};
}

EntryPane::EntryPane(QWidget* parent)
    : QWidget(parent),
      m_key(new QLabel(this)),
      m_state(new QLabel(this)),
      m_comments(new QLabel(this)),
      m_original(new QPlainTextEdit(this)),
      m_change(new QLabel(this)),
      m_editor(new TranslationEditor(this)),
      m_locked(new QLabel(this)),
      m_findings(new QListWidget(this)),
      m_ignore(new QPushButton(tr("&Ignore here"), this)),
      m_suggestions(new QListWidget(this)) {
    setObjectName(QStringLiteral("entryPane"));
    m_key->setObjectName(QStringLiteral("entryKey"));
    m_key->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_state->setObjectName(QStringLiteral("entryState"));
    m_comments->setObjectName(QStringLiteral("entryComments"));
    m_comments->setWordWrap(true);
    m_comments->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_comments->setStyleSheet(QStringLiteral("color: palette(mid)"));
    m_original->setObjectName(QStringLiteral("originalText"));
    m_original->setReadOnly(true);
    m_original->setTabChangesFocus(true);
    m_change->setObjectName(QStringLiteral("originalChange"));
    m_change->setWordWrap(true);
    // Set explicitly because DiffHtml() escapes its text even when it adds no markup; a label left
    // to guess the format could show the entities literally.
    m_change->setTextFormat(Qt::RichText);
    m_change->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_editor->setObjectName(QStringLiteral("translationEditor"));
    m_locked->setObjectName(QStringLiteral("entryLocked"));
    m_locked->setWordWrap(true);
    m_findings->setObjectName(QStringLiteral("findingsList"));
    m_findings->setWordWrap(true);
    m_ignore->setObjectName(QStringLiteral("ignoreFinding"));
    m_ignore->setToolTip(tr("Stop showing the chosen finding for this entry (%1)")
                             .arg(QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText)));
    m_suggestions->setObjectName(QStringLiteral("suggestionsList"));
    m_suggestions->setWordWrap(true);
    m_suggestions->setToolTip(tr("The same original text translated elsewhere: Alt+1 to Alt+9 take one"));
    connect(m_ignore, &QPushButton::clicked, this, &EntryPane::ignoreRequested);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_key, 1);
    heading->addWidget(m_state);
    auto* left = new QVBoxLayout;
    left->addLayout(heading);
    left->addWidget(m_comments);
    left->addWidget(newTitle(tr("O&riginal"), m_original, this));
    left->addWidget(m_original, 2);
    // Kept as a member, unlike the other titles, because showEntry() hides it together with the
    // change below it.
    m_changeTitle = newTitle(tr("Changed since the previous original"), nullptr, this);
    left->addWidget(m_changeTitle);
    left->addWidget(m_change);
    left->addWidget(newTitle(tr("&Translation"), m_editor, this));
    left->addWidget(m_editor, 3);
    left->addWidget(m_locked);

    auto* right = new QVBoxLayout;
    right->addWidget(newTitle(tr("Fi&ndings"), m_findings, this));
    right->addWidget(m_findings, 1);
    right->addWidget(m_ignore, 0, Qt::AlignRight);
    right->addWidget(newTitle(tr("S&uggestions"), m_suggestions, this));
    right->addWidget(m_suggestions, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    // Has to come last, as it uses the widgets made above, m_changeTitle among them.
    showEntry(std::nullopt);
}

void EntryPane::showEntry(const std::optional<PaneEntry>& entry) {
    if (!entry) {
        m_key->clear();
        m_state->clear();
        m_comments->hide();
        m_original->clear();
        m_changeTitle->hide();
        m_change->hide();
        m_editor->setText({});
        m_editor->setEnabled(false);
        m_locked->hide();
        // Empties the stored copies too, so chosenFinding() and suggestion() return nullopt while
        // no entry is shown.
        showFindings({}, {});
        showSuggestions({});
        return;
    }
    // Key 120 with field 1 is shown as {120}{1}, without a field as {120}. Both values go into one
    // arg() call, so a %2 inside the key is not taken for a placeholder.
    m_key->setText(entry->field.isEmpty() ? QStringLiteral("{%1}").arg(entry->key)
                                          : QStringLiteral("{%1}{%2}").arg(entry->key, entry->field));
    m_state->setText(entry->state);
    m_comments->setText(entry->comments.join(QLatin1Char('\n')));
    m_comments->setVisible(!entry->comments.isEmpty());
    m_original->setPlainText(entry->original);
    m_changeTitle->setVisible(entry->originalChange.has_value());
    m_change->setVisible(entry->originalChange.has_value());
    m_change->setText(entry->originalChange ? DiffHtml(*entry->originalChange) : QString());
    m_editor->setBracesAllowed(entry->raw);
    m_editor->setText(entry->translation);
    // The reason doubles as the flag: an empty one enables the editor and hides the label.
    m_editor->setEnabled(entry->locked.isEmpty());
    m_locked->setText(entry->locked);
    m_locked->setVisible(!entry->locked.isEmpty());
}

void EntryPane::showState(const QString& state) {
    m_state->setText(state);
}

// Row i of the texts has to describe findings[i], as chosenFinding() uses the row number as an
// index.
void EntryPane::showFindings(const std::vector<ShownFinding>& findings, const QStringList& texts) {
    m_shownFindings = findings;
    m_findings->clear();
    m_findings->addItems(texts);
    if (!texts.isEmpty()) {
        m_findings->setCurrentRow(0);
    }
    m_ignore->setEnabled(!findings.empty());
}

// The order given sets the numbers: the first suggestion is listed with Alt+1 and is the one
// suggestion(0) returns.
void EntryPane::showSuggestions(const std::vector<Suggestion>& suggestions) {
    m_shownSuggestions = suggestions;
    m_suggestions->clear();
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        const QString how = suggestions[i].exact ? tr("same original") : tr("similar original");
        m_suggestions->addItem(QStringLiteral("%1  %2  (%3)")
                                   .arg(suggestionKey(i).toString(QKeySequence::NativeText),
                                        shown(suggestions[i].text), how));
    }
}

std::optional<EntryCheck> EntryPane::chosenFinding() const {
    if (m_shownFindings.empty()) {
        return std::nullopt;
    }
    // No current row (-1) counts as row 0, and a row past the end is held to the last finding: row
    // 3 of 2 findings gives index 1. The empty case has to be handled before this, as size() - 1
    // would wrap around.
    const int row = m_findings->currentRow();
    const std::size_t at = row < 0 ? 0 : static_cast<std::size_t>(row);
    return m_shownFindings[std::min(at, m_shownFindings.size() - 1)].check;
}

std::optional<QString> EntryPane::suggestion(std::size_t number) const {
    if (number >= m_shownSuggestions.size()) {
        return std::nullopt;
    }
    return shown(m_shownSuggestions[number].text);
}

}  // namespace lexmeld::ui
