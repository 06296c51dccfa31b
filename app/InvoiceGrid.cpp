#include "app/InvoiceGrid.h"

#include "app/FilterHeader.h"
#include "app/HandlerGuard.h"
#include "app/HeaderFilterPopup.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceModel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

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
    // Tab goes on to the next control, from a cell as from a box of the filter row, instead of moving the
    // current cell round the grid and never letting the focus out.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(header_, &FilterHeader::filterChanged, this, [this](int column, const QString& text) {
        finishEditing();
        proxy_->setColumnFilter(column, text);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, header_, &FilterHeader::placeEditors);
    connect(header_, &FilterHeader::filterButtonPressed, this,
            [this](int column) { guarded(this, [&] { openFilterPopup(column); }); });
    // Values picked from the last import would hide the rows of the next one.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        guarded(this, [this] {
            for (int column = 0; column < model_.columnCount(); ++column) {
                setValueFilter(column, std::nullopt);
            }
        });
    });
}

void InvoiceGrid::openFilterPopup(int column) {
    const QRect button = header_->filterButtonRect(column);
    if (button.isEmpty()) {
        return;
    }
    if (popup_) {
        popup_->close();
    }
    QWidget* viewport = header_->viewport();
    popup_ = new HeaderFilterPopup(proxy_->distinctValues(column), proxy_->valueFilter(column),
                                   QRect(viewport->mapToGlobal(button.topLeft()), button.size()),
                                   header_->sectionSize(column), this);
    connect(popup_, &HeaderFilterPopup::picked, this, [this, column](const std::optional<QString>& value) {
        guarded(this, [&] { setValueFilter(column, value); });
    });
    const int sectionLeft = header_->sectionViewportPosition(column);
    QPoint at = viewport->mapToGlobal(QPoint(sectionLeft, button.bottom() + 1));
    if (const QScreen* screen = viewport->screen()) {
        const QRect available = screen->availableGeometry();
        at.setX(std::clamp(at.x(), available.left(),
                           std::max(available.left(), available.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
}

HeaderFilterPopup* InvoiceGrid::filterPopup() const {
    return popup_;
}

void InvoiceGrid::setValueFilter(int column, const std::optional<QString>& value) {
    finishEditing();
    proxy_->setValueFilter(column, value);
    header_->setColumnFiltered(column, value.has_value());
}

// A filter that hides the row under an open editor would have the editor commit while the proxy is still
// rebuilding its rows, which corrupts the proxy's memory: the edit is settled before any filter changes.
void InvoiceGrid::finishEditing() {
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    // The view keeps its cell editors as direct children of the viewport.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void InvoiceGrid::insertRecord() {
    const QModelIndex current = proxy_->mapToSource(currentIndex());
    const int row = current.isValid() ? current.row() : model_.rowCount();
    // An editor left open would commit as the new record becomes current, and an edit that a filter then
    // hides leaves the proxy's indexes wrong: the edit is settled first, once the row is known, so the hidden
    // edit does not move the new record to the end.
    finishEditing();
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
        // The view commits an editor still open when the removal moves its current row, in the middle of the
        // proxy's removal, and the re-sorted edit corrupts the proxy's rows: the edit is settled first.
        finishEditing();
        model_.removeRows(current.row(), 1);
    }
}

void InvoiceGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        // The keys of the numeric keypad act as the ones of the editing block.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
            guarded(this, [this] { insertRecord(); });
            return;
        }
        if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
            guarded(this, [this] { deleteRecord(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace app
