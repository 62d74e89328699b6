/*
 * Fills a spin box and a unit list from the limit it is given and reads the choice back from them
 * on request. The two widgets hold the dialog's whole state, and the buttons merely end the
 * dialog. limit() therefore tells what the widgets show even after Cancel, so the dialog's result
 * has to be looked at first.
 */
#include "ui/LengthLimitDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lexmeld::ui {

namespace {

// Longer than any text shown in a box of a fixed size.
constexpr int kMostLimit = 100000;

}  // namespace

LengthLimitDialog::LengthLimitDialog(const std::optional<LengthLimit>& limit, QWidget* parent)
    : QDialog(parent), m_limit(new QSpinBox(this)), m_unit(new QComboBox(this)) {
    setObjectName(QStringLiteral("lengthLimitDialog"));
    setWindowTitle(tr("Length limit — Lexmeld"));
    m_limit->setObjectName(QStringLiteral("lengthLimit"));
    m_limit->setRange(0, kMostLimit);
    // The special text stands for the minimum of the range, so 0 reads as "none"; limit() turns
    // the same 0 into no limit.
    m_limit->setSpecialValueText(tr("none"));
    // The spin box clamps to its range: a limit of 250000 is shown, and given back, as 100000.
    m_limit->setValue(limit ? static_cast<int>(limit->limit) : 0);
    m_unit->setObjectName(QStringLiteral("lengthUnit"));
    m_unit->addItem(tr("characters"), static_cast<int>(LengthUnit::Characters));
    m_unit->addItem(tr("bytes of the code page"), static_cast<int>(LengthUnit::Bytes));
    // The index relies on the order of the two items added above, while limit() goes by the value
    // stored with each item.
    m_unit->setCurrentIndex(limit && limit->unit == LengthUnit::Bytes ? 1 : 0);
    auto* intro = new QLabel(tr("Translations longer than this are findings of maxlength. A save writes a "
                                "typographic character the code page lacks as its substitute, which can take "
                                "more than one byte (\"...\" for \"…\")."),
                             this);
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    auto* limitLabel = new QLabel(tr("&Longest translation:"), this);
    limitLabel->setBuddy(m_limit);
    auto* unitLabel = new QLabel(tr("&Counted in:"), this);
    unitLabel->setBuddy(m_unit);
    form->addRow(limitLabel, m_limit);
    form->addRow(unitLabel, m_unit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::optional<LengthLimit> LengthLimitDialog::limit() const {
    if (m_limit->value() == 0) {
        return std::nullopt;
    }
    return LengthLimit{static_cast<std::size_t>(m_limit->value()),
                       static_cast<LengthUnit>(m_unit->currentData().toInt())};
}

}  // namespace lexmeld::ui
