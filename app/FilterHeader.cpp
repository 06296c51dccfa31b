#include "app/FilterHeader.h"

#include "app/AppStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace app {
namespace {

constexpr int kFilterHeight = 21;

} // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), hint_(new QLabel(this)) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    hint_->setText(u"Clique aqui para filtrar"_s);
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->setContentsMargins(4, 0, 0, 0);
    // The hint covers the empty editors, so the row reads as one line until the user clicks into it.
    hint_->setStyleSheet(
        u"QLabel { background-color: palette(base); color: gray; border-bottom: 1px solid %1; }"_s.arg(
            kActiveCaption.name()));
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
}

void FilterHeader::setFilterCount(int count) {
    while (editors_.size() > count) {
        delete editors_.takeLast();
    }
    while (editors_.size() < count) {
        auto* editor = new QLineEdit(this);
        const int column = static_cast<int>(editors_.size());
        editor->setFrame(false);
        editor->setStyleSheet(u"QLineEdit { border-bottom: 1px solid %1; border-right: 1px solid %1; }"_s.arg(
            kActiveCaption.name()));
        editor->installEventFilter(this);
        connect(editor, &QLineEdit::textChanged, this, [this, column](const QString& text) {
            updateHint();
            emit filterChanged(column, text);
        });
        editors_.append(editor);
    }
    placeEditors();
    updateHint();
}

QLineEdit* FilterHeader::filterEditor(int column) const {
    return column >= 0 && column < editors_.size() ? editors_[column] : nullptr;
}

QSize FilterHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + kFilterHeight);
    return size;
}

int FilterHeader::titleHeight() const {
    return height() - kFilterHeight;
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QRect title = rect;
    title.setHeight(titleHeight());
    QHeaderView::paintSection(painter, title, logicalIndex);
}

void FilterHeader::updateGeometries() {
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::placeEditors() {
    const int top = titleHeight();
    for (int column = 0; column < editors_.size(); ++column) {
        QLineEdit* editor = editors_[column];
        if (column >= count() || isSectionHidden(column)) {
            editor->hide();
            continue;
        }
        editor->setGeometry(sectionViewportPosition(column), top, sectionSize(column), kFilterHeight);
        editor->show();
    }
    hint_->setGeometry(0, top, width(), kFilterHeight);
    hint_->raise();
}

void FilterHeader::updateHint() {
    bool empty = true;
    for (const QLineEdit* editor : editors_) {
        empty = empty && editor->text().isEmpty() && !editor->hasFocus();
    }
    hint_->setVisible(empty);
}

bool FilterHeader::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        updateHint();
    }
    return QHeaderView::eventFilter(watched, event);
}

} // namespace app
