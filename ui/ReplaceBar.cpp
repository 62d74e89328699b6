/*
 * Builds the replace bar and passes messages both ways: edits and button presses go out as
 * signals, and results come back to be shown, with no searching or replacing done here. An edit
 * emits changed(); a listener can then read findText(), replacement() and options() and answer
 * through setPreview(), more than once while entries are still being looked through. A call with
 * `complete` set and a count above zero is what makes Replace all available.
 */
#include "ui/ReplaceBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/RowView.h"

namespace lexmeld::ui {

ReplaceBar::ReplaceBar(QWidget* parent)
    : QWidget(parent),
      m_find(new QLineEdit(this)),
      m_replacement(new QLineEdit(this)),
      m_wholeWords(new QCheckBox(tr("W&hole words"), this)),
      m_matchCase(new QCheckBox(tr("Match &case"), this)),
      m_replaceAll(new QPushButton(tr("Replace &all"), this)),
      m_close(new QPushButton(tr("Close"), this)),
      m_count(new QLabel(this)),
      m_preview(new RowView(this)) {
    setObjectName(QStringLiteral("replaceBar"));
    m_find->setObjectName(QStringLiteral("replaceFind"));
    m_find->setPlaceholderText(tr("Text in the translations"));
    m_replacement->setObjectName(QStringLiteral("replaceWith"));
    m_replacement->setPlaceholderText(tr("Replacement"));
    m_wholeWords->setObjectName(QStringLiteral("replaceWholeWords"));
    m_matchCase->setObjectName(QStringLiteral("replaceMatchCase"));
    // Ticked before the signals are connected below, so this first change does not emit changed().
    m_matchCase->setChecked(true);
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    m_replaceAll->setEnabled(false);
    m_replaceAll->setToolTip(tr("Replace in every entry listed below, as one step to undo"));
    m_close->setObjectName(QStringLiteral("replaceClose"));
    m_close->setToolTip(tr("Close the replace bar (Esc)"));
    m_count->setObjectName(QStringLiteral("replaceCount"));
    m_preview->setObjectName(QStringLiteral("replacePreview"));
    // Room for a few entries: the list of all of them stays in sight below.
    m_preview->setMinimumHeight(3 * fontMetrics().lineSpacing());
    // With a line spacing of 16 pixels the preview stays between 48 and 144 pixels high.
    m_preview->setMaximumHeight(9 * fontMetrics().lineSpacing());

    auto* findLabel = new QLabel(tr("Re&place:"), this);
    findLabel->setBuddy(m_find);
    auto* withLabel = new QLabel(tr("&with:"), this);
    withLabel->setBuddy(m_replacement);
    auto* fields = new QHBoxLayout;
    fields->addWidget(findLabel);
    fields->addWidget(m_find, 1);
    fields->addWidget(withLabel);
    fields->addWidget(m_replacement, 1);
    fields->addWidget(m_wholeWords);
    fields->addWidget(m_matchCase);
    fields->addWidget(m_replaceAll);
    fields->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields);
    layout->addWidget(m_count);
    layout->addWidget(m_preview, 1);

    // textChanged also comes when code sets the text, so such a change makes the preview out of
    // date just as typing does.
    for (QLineEdit* field : {m_find, m_replacement}) {
        connect(field, &QLineEdit::textChanged, this, &ReplaceBar::changed);
    }
    for (QCheckBox* box : {m_wholeWords, m_matchCase}) {
        connect(box, &QCheckBox::toggled, this, &ReplaceBar::changed);
    }
    connect(m_replaceAll, &QPushButton::clicked, this, &ReplaceBar::replaceAllRequested);
    connect(m_close, &QPushButton::clicked, this, &ReplaceBar::closeRequested);
    // Return in the find field stands in for the button and needs the same gate, since a disabled
    // button does not hold back returnPressed.
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        if (m_replaceAll->isEnabled()) {
            emit replaceAllRequested();
        }
    });
}

QString ReplaceBar::findText() const {
    return m_find->text();
}

QString ReplaceBar::replacement() const {
    return m_replacement->text();
}

SearchOptions ReplaceBar::options() const {
    return {.wholeWords = m_wholeWords->isChecked(), .matchCase = m_matchCase->isChecked()};
}

// The preview keeps `row` and calls it on later paints and copies, so what it captures must stay
// valid until another call replaces it. A count of 12 leaves the button disabled while `complete`
// is false and enables it once true; a count of 0 never enables it.
void ReplaceBar::setPreview(std::size_t count, std::function<QString(std::uint64_t)> row, bool complete) {
    m_preview->setRows(count, std::move(row));
    if (m_find->text().isEmpty()) {
        m_count->clear();
    } else if (complete) {
        m_count->setText(tr("Entries it will change: %1").arg(count));
    } else {
        m_count->setText(tr("Looking through the translations… entries so far: %1").arg(count));
    }
    m_replaceAll->setEnabled(complete && count > 0);
}

void ReplaceBar::focusFind() {
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

// Receives keys the focused child left unaccepted, such as Esc pressed in the preview. Accepting
// Esc here keeps it from going on to the parent widget.
void ReplaceBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lexmeld::ui
