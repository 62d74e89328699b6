#pragma once

#include <QDialog>
#include <optional>

#include "quality/MaxLength.h"

class QComboBox;
class QSpinBox;

namespace lexmeld::ui {

/// The small dialog in which the translator sets the longest translation maxlength lets through: a
/// number (0 for none) and what it counts, characters or bytes of the translation's code page.
class LengthLimitDialog : public QDialog {
    Q_OBJECT

public:
    explicit LengthLimitDialog(const std::optional<LengthLimit>& limit, QWidget* parent = nullptr);

    /// The limit as chosen; none for 0.
    std::optional<LengthLimit> limit() const;

private:
    QSpinBox* m_limit;
    QComboBox* m_unit;
};

}  // namespace lexmeld::ui
