#pragma once
// The invoice grid: header sorting, the filter row, a value filter under each header's drop-down, cell
// editing, Insert to add a record and Ctrl+Delete to delete one after a confirmation; every change goes
// into the table.
#include <QPointer>
#include <QTableView>

#include <optional>

namespace app {

class FilterHeader;
class HeaderFilterPopup;
class InvoiceFilterProxy;
class InvoiceModel;

class InvoiceGrid : public QTableView {
    Q_OBJECT
public:
    InvoiceGrid(InvoiceModel& model, QWidget* parent = nullptr);

    InvoiceFilterProxy& proxy() const { return *proxy_; }
    FilterHeader& filterHeader() const { return *header_; }

    // A new empty record before the current one in table order (at the end without one), made current.
    void insertRecord();
    // Asks "Delete record?" and deletes the current record when confirmed.
    void deleteRecord();

    // Opens the drop-down of a column's header; the open one, if any, is filterPopup().
    void openFilterPopup(int column);
    HeaderFilterPopup* filterPopup() const;
    void setValueFilter(int column, const std::optional<QString>& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Commits and closes the open cell editor, if any.
    void finishEditing();

    InvoiceModel& model_;
    InvoiceFilterProxy* proxy_;
    FilterHeader* header_;
    QPointer<HeaderFilterPopup> popup_;
};

} // namespace app
