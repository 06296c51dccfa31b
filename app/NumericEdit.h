#pragma once
// The total box: holds a double and shows it as "R$ ###,###,##0.00" under the global separators.
#include <QLineEdit>

namespace app {

class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);

private:
    double value_ = 0.0;
};

} // namespace app
