/*
 * Checks a one-line translation as it is edited and offers corrections for what it finds. The
 * highlighter formats each changed block and keeps the ranges it marked; the context menu looks up
 * the clicked position in those ranges, and a chosen correction edits the document, which
 * highlights it again. Marks count UTF-16 units within a block and are used as document positions,
 * which agree only while the text is a single block. Key presses and pastes are therefore filtered
 * before they reach the base class, so that neither brings in a line break.
 */
#include "ui/TranslationEditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>
#include <string>

#include "common/Error.h"
#include "exchange/Substitution.h"
#include "ui/workspace/SpellChecker.h"

namespace lexmeld::ui {

namespace {

// Limits the suggestions per misspelled word; the checker may return more.
constexpr int kMostSuggestions = 6;

/// The misspelled words of a text as ranges of its UTF-16 units (the checker counts characters).
QList<TranslationEditor::Mark> misspelledIn(SpellChecker& checker, const QString& text) {
    const QList<uint> characters = text.toUcs4();
    const std::u32string chars(characters.begin(), characters.end());
    // Where each character starts among the units, and where the text ends.
    std::vector<int> units;
    units.reserve(chars.size() + 1);
    // For a surrogate pair, a blank and “teh” the starts are 0, 2, 3, 4, 5 and the end is 6. A
    // word at character 2 of length 3 then starts at unit 3 and takes 6 - 3 = 3 units.
    for (int at = 0; at < text.size(); at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1) {
        units.push_back(at);
    }
    units.push_back(static_cast<int>(text.size()));
    QList<TranslationEditor::Mark> marks;
    for (const MisspelledWord& word : checker.misspellings(chars)) {
        // The end of a word is looked up too, so offset + length may be at most the index of the
        // closing entry; a range beyond it is dropped.
        if (word.offset + word.length < units.size()) {
            const int start = units[word.offset];
            marks.push_back({TranslationEditor::Mark::Kind::Misspelled, start, units[word.offset + word.length] - start});
        }
    }
    return marks;
}

/// The character at `at` (a surrogate pair counts as one) and how many UTF-16 units it takes.
std::pair<char32_t, int> characterAt(const QString& text, int at) {
    // A surrogate without its partner is returned as it is with a length of 1, so a caller
    // stepping by the length always moves on. `at` must lie inside the text.
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(text[at], text[at + 1]), 2};
    }
    return {text[at].unicode(), 1};
}

QString shown(const std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

/// Underlines the characters the code page lacks and the misspelled words of the editor's text.
class TranslationHighlighter : public QSyntaxHighlighter {
public:
    // The document becomes the highlighter's parent and deletes it, which is why the editor's
    // destructor does not.
    explicit TranslationHighlighter(TranslationEditor& editor)
        : QSyntaxHighlighter(editor.document()), m_editor(editor) {
        m_unencodable.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        m_unencodable.setUnderlineColor(QColor(0xd3, 0x54, 0x00));
        m_unencodable.setBackground(QColor(0xfd, 0xeb, 0xd0));
        m_misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_misspelled.setUnderlineColor(Qt::red);
    }

    /// What highlightBlock() marked last, for the editor's marks().
    const QList<TranslationEditor::Mark>& marks() const { return m_marks; }

protected:
    void highlightBlock(const QString& text) override {
        // Qt calls this for one block at a time, so the list describes the block highlighted last.
        m_marks.clear();
        QList<TranslationEditor::Mark> unencodable;
        for (int at = 0; at < text.size();) {
            const auto [c, units] = characterAt(text, at);
            if (!m_editor.encodable(c)) {
                setFormat(at, units, m_unencodable);
                unencodable.push_back({TranslationEditor::Mark::Kind::Unencodable, at, units});
            }
            at += units;
        }
        QList<TranslationEditor::Mark> misspelled;
        if (m_editor.m_spellChecker != nullptr) {
            misspelled = misspelledIn(*m_editor.m_spellChecker, text);
            for (const TranslationEditor::Mark& mark : misspelled) {
                // This format replaces the one set above where the two overlap, but both marks are
                // kept, so the context menu can offer corrections of both kinds.
                setFormat(mark.start, mark.length, m_misspelled);
            }
        }
        m_marks = unencodable + misspelled;
        std::sort(m_marks.begin(), m_marks.end(),
                  [](const auto& a, const auto& b) { return a.start < b.start; });
    }

private:
    TranslationEditor& m_editor;
    QTextCharFormat m_unencodable;
    QTextCharFormat m_misspelled;
    QList<TranslationEditor::Mark> m_marks;
};

// The highlighter is the last member to be set up, so the code page and spell checker it reads
// through the editor already have their values.
TranslationEditor::TranslationEditor(QWidget* parent)
    : QPlainTextEdit(parent), m_highlighter(new TranslationHighlighter(*this)) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

TranslationEditor::~TranslationEditor() = default;

void TranslationEditor::setCodePage(CodePage codePage) {
    if (codePage != m_codePage) {
        m_codePage = codePage;
        m_highlighter->rehighlight();
    }
}

// The checker stays the caller's and must outlive its use here. Highlighting again at once also
// removes the marks of the former checker, so with nullptr no misspelled mark remains.
void TranslationEditor::setSpellChecker(SpellChecker* checker) {
    m_spellChecker = checker;
    m_highlighter->rehighlight();
}

void TranslationEditor::setText(const QString& text) {
    // This resets the undo history, so an undo pressed right afterwards is passed on through
    // undoBeyond(). The text goes in as given, without the filtering of a paste, so it should hold
    // no line break.
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

bool TranslationEditor::encodable(char32_t c) const {
    return Encode(m_codePage, c).has_value();
}

QList<TranslationEditor::Mark> TranslationEditor::marks() const {
    return m_highlighter->marks();
}

QString TranslationEditor::braceReason() const {
    return tr("A translation cannot hold “{” or “}”: they would change the shape of the message line.");
}

void TranslationEditor::replaceRange(int start, int length, const QString& text) {
    QTextCursor cursor(document());
    // Inserting over a selection replaces it; with a length of 0 the text is just inserted. The
    // editor's cursor ends up behind the new text.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    setTextCursor(cursor);
}

QList<QAction*> TranslationEditor::correctionsAt(int position, QMenu* menu) {
    QList<QAction*> actions;
    for (const Mark& mark : marks()) {
        // The end is exclusive: a mark with start 3 and length 3 answers to positions 3, 4 and 5.
        // Marks can overlap, so the loop goes on after a match.
        if (position < mark.start || position >= mark.start + mark.length) {
            continue;
        }
        const QString marked = text().mid(mark.start, mark.length);
        if (mark.kind == Mark::Kind::Unencodable) {
            const std::optional<std::u32string_view> substitute =
                SubstituteFor(m_codePage, characterAt(marked, 0).first);
            if (!substitute) {
                auto* none = menu->addAction(tr("“%1” is not in this code page and has no substitute").arg(marked));
                none->setEnabled(false);
                actions << none;
                continue;
            }
            const QString replacement = shown(*substitute);
            auto* action = menu->addAction(tr("Replace “%1” with “%2”").arg(marked, replacement));
            action->setObjectName(QStringLiteral("substitute"));
            // The mark is captured by value, as highlighting rebuilds the list it came from.
            connect(action, &QAction::triggered, this,
                    [this, mark, replacement] { replaceRange(mark.start, mark.length, replacement); });
            actions << action;
            continue;
        }
        // Misspelled marks are made only with a checker set, so the pointer is not null here.
        const std::vector<std::string> suggestions = m_spellChecker->suggestions(marked.toStdString());
        for (std::size_t i = 0; i < suggestions.size() && i < kMostSuggestions; ++i) {
            const QString word = QString::fromStdString(suggestions[i]);
            auto* action = menu->addAction(word);
            action->setObjectName(QStringLiteral("spelling%1").arg(i));
            connect(action, &QAction::triggered, this,
                    [this, mark, word] { replaceRange(mark.start, mark.length, word); });
            actions << action;
        }
        if (suggestions.empty()) {
            auto* none = menu->addAction(tr("No suggestions"));
            none->setEnabled(false);
            actions << none;
        }
        auto* add = menu->addAction(tr("Add “%1” to the dictionary").arg(marked));
        add->setObjectName(QStringLiteral("addToDictionary"));
        connect(add, &QAction::triggered, this, [this, marked] {
            try {
                m_spellChecker->addToDictionary(marked.toStdString());
            } catch (const Error& error) {
                // On failure the word keeps its underline, as the highlighting below is skipped.
                emit refused(QString::fromUtf8(error.what()));
                return;
            }
            // The text itself did not change, so Qt would not highlight it again unasked.
            m_highlighter->rehighlight();
        });
        actions << add;
    }
    return actions;
}

void TranslationEditor::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // This menu is never shown; it only owns the corrections, and must live until exec() returns
    // because the shown menu borrows them.
    auto corrections = std::make_unique<QMenu>();
    const QList<QAction*> fixes = correctionsAt(cursorForPosition(event->pos()).position(), corrections.get());
    if (!fixes.isEmpty()) {
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
        // Corrections come first, then a separator, then the standard actions; with a null `first`
        // they are appended.
        menu->insertActions(first, fixes);
        menu->insertSeparator(first);
    }
    menu->exec(event->globalPos());
}

void TranslationEditor::keyPressEvent(QKeyEvent* event) {
    // The editor's own history is used up first. Accepting the event keeps it from also reaching
    // the parent widget.
    if (event->matches(QKeySequence::Undo) && !document()->isUndoAvailable()) {
        emit undoBeyond();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo) && !document()->isRedoAvailable()) {
        emit redoBeyond();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit acceptRequested();
        event->accept();
        return;
    }
    // The typed text is tested rather than the key, as the keys that produce a brace differ
    // between keyboard layouts.
    if (!m_bracesAllowed &&
        (event->text().contains(QLatin1Char('{')) || event->text().contains(QLatin1Char('}')))) {
        emit refused(braceReason());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TranslationEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TranslationEditor::insertFromMimeData(const QMimeData* source) {
    QString text = source->text();
    // The pair goes first, so “a\r\nb” becomes “a b” with one blank instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A paste with a brace is refused whole; no part of it is inserted.
    if (!m_bracesAllowed && (text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}')))) {
        emit refused(braceReason());
        return;
    }
    insertPlainText(text);
}

}  // namespace lexmeld::ui
