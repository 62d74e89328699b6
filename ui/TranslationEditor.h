#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>

#include "common/CodePage.h"

class QAction;
class QMenu;

namespace lexmeld::ui {

class SpellChecker;
class TranslationHighlighter;

/// The editor of one entry's translation: a text without line breaks (Return asks to accept the entry
/// instead, and a pasted line break becomes a blank), in which the characters the code page cannot hold
/// and the words the spell checker does not know are underlined. The context menu offers the
/// substitute of such a character, the spell checker's suggestions for such a word and adding it to
/// the dictionary. Braces are refused where they would change the shape of the message line.
class TranslationEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    /// An underlined run of characters.
    struct Mark {
        enum class Kind { Unencodable, Misspelled };
        Kind kind = Kind::Unencodable;
        int start = 0;
        int length = 0;

        bool operator==(const Mark&) const = default;
    };

    explicit TranslationEditor(QWidget* parent = nullptr);
    ~TranslationEditor() override;

    void setCodePage(CodePage codePage);
    CodePage codePage() const { return m_codePage; }
    /// The spell checker to ask about words; none (nullptr, the default) underlines no word.
    void setSpellChecker(SpellChecker* checker);
    /// Whether braces may be typed: only in a line not of the shape {KEY}{FIELD}{TEXT}.
    void setBracesAllowed(bool allowed) { m_bracesAllowed = allowed; }

    /// Puts `text` in with an empty undo history and the cursor at its end.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }

    /// What is underlined now, in the order it stands in the text.
    QList<Mark> marks() const;
    /// The corrections the context menu offers for the character or word at `position`: a substitute,
    /// or the suggestions and "Add to dictionary". The actions belong to `menu`.
    QList<QAction*> correctionsAt(int position, QMenu* menu);
    /// Replaces characters [start, start + length) by `text`, as one step of the editor's undo.
    void replaceRange(int start, int length, const QString& text);

signals:
    /// Return was pressed: the translator is done with the entry.
    void acceptRequested();
    /// A key or a paste was refused; `reason` says why.
    void refused(const QString& reason);
    /// Undo or redo was pressed with nothing of the editor's own to undo or redo: the window's turn.
    void undoBeyond();
    void redoBeyond();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class TranslationHighlighter;
    bool encodable(char32_t c) const;
    QString braceReason() const;

    CodePage m_codePage = CodePage::Win1251;
    SpellChecker* m_spellChecker = nullptr;
    bool m_bracesAllowed = false;
    TranslationHighlighter* m_highlighter;
};

}  // namespace lexmeld::ui
