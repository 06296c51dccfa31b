#include "app/InvoiceGrid.h"

#include "app/FilterHeader.h"
#include "app/HandlerGuard.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceModel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace app {

InvoiceGrid::InvoiceGrid(InvoiceModel& model, QWidget* parent)
    : QTableView(parent), model_(model), proxy_(new InvoiceFilterProxy(this)),
      header_(new FilterHeader(this)) {
    proxy_->setSourceModel(&model_);
    setHorizontalHeader(header_);
    setModel(proxy_);
    header_->setFilterCount(model_.columnCount());
    // Load order until the user clicks a header.
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(header_, &FilterHeader::filterChanged, proxy_, &InvoiceFilterProxy::setColumnFilter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, header_, &FilterHeader::placeEditors);
}

void InvoiceGrid::insertRecord() {
    const QModelIndex current = proxy_->mapToSource(currentIndex());
    const int row = current.isValid() ? current.row() : model_.rowCount();
    // The model refuses while the table is closed, as the grid did.
    if (!model_.insertRows(row, 1)) {
        return;
    }
    // A filter may hide the empty record at once.
    if (const QModelIndex inserted = proxy_->mapFromSource(model_.index(row, 0)); inserted.isValid()) {
        setCurrentIndex(inserted);
        edit(inserted);
    }
}

void InvoiceGrid::deleteRecord() {
    const QModelIndex current = proxy_->mapToSource(currentIndex());
    if (!current.isValid()) {
        return;
    }
    const auto answer =
        QMessageBox::question(this, QGuiApplication::applicationDisplayName(), u"Delete record?"_s,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        model_.removeRows(current.row(), 1);
    }
}

void InvoiceGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            guarded(this, [this] { insertRecord(); });
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            guarded(this, [this] { deleteRecord(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace app
