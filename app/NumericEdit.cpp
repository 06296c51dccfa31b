/*
 * Keeps a double and its formatted text in step: setValue sets both, starting from 0.
 */
#include "app/NumericEdit.h"

#include "app/Regional.h"

namespace app {

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0.0);
}

void NumericEdit::setValue(double value) {
    value_ = value;
    setText(FormatTotal(value));
}

} // namespace app
