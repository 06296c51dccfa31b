/*
 * Extends a horizontal header with a strip of kFilterHeight pixels under the titles, holding one
 * borderless line edit per column and a hint label laid over them. Each title is painted narrower
 * by kButtonWidth to leave room for a drop-down button, and a left press on that button emits
 * filterButtonPressed instead of sorting or dragging. placeEditors keeps the editors over their
 * sections after resizes, moves and geometry updates. updateHint shows the hint only while every
 * editor is empty and unfocused, driven by text changes and by the focus events this header
 * filters from its editors.
 */
#include "app/FilterHeader.h"

#include "app/AppStyle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <utility>

using namespace Qt::StringLiterals;

namespace app {
namespace {

// Height in pixels of the filter row; sizeHint adds it to the base height and titleHeight takes it
// off, so the titles keep the base header's height.
constexpr int kFilterHeight = 21;
// Width of the drop-down button; a section narrower than twice this, 30 px, gets no button.
constexpr int kButtonWidth = 15;

} // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), hint_(new QLabel(this)) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    hint_->setText(u"Clique aqui para filtrar"_s);
    // Mouse events pass through the hint to the editor beneath it, so a click focuses that
    // column's editor.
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
    // Surplus editors are removed from the end, so the column numbers captured by the remaining
    // editors' handlers stay correct.
    while (editors_.size() > count) {
        delete editors_.takeLast();
    }
    while (editors_.size() < count) {
        auto* editor = new QLineEdit(this);
        // The editor's index at creation is its logical column, captured by value for
        // filterChanged.
        const int column = static_cast<int>(editors_.size());
        editor->setFrame(false);
        editor->setStyleSheet(u"QLineEdit { border-bottom: 1px solid %1; border-right: 1px solid %1; }"_s.arg(
            kActiveCaption.name()));
        // The header watches each editor's focus changes in eventFilter to show or hide the hint.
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
    // Any column out of range, negative included, gives null.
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
    // Below 30 px the whole title is painted with no button, matching filterButtonRect, which
    // returns empty at the same width, so no press there opens a drop-down.
    if (rect.width() < 2 * kButtonWidth) {
        QHeaderView::paintSection(painter, title, logicalIndex);
        return;
    }
    // The caption and the sort arrow keep to the left of the button.
    const QRect button(title.right() - kButtonWidth + 1, title.top(), kButtonWidth, title.height());
    // The base painting leaves the painter clipped to the rect it was given.
    painter->save();
    QHeaderView::paintSection(painter, title.adjusted(0, 0, -kButtonWidth, 0), logicalIndex);
    painter->restore();
    paintFilterButton(painter, button, logicalIndex);
}

void FilterHeader::paintFilterButton(QPainter* painter, const QRect& button, int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = button;
    // Text, icon and sort arrow are cleared so the style draws only the section's frame and
    // background under the arrow.
    option.text.clear();
    option.icon = QIcon();
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // A column never passed to setColumnFiltered counts as unfiltered.
    const bool filtered = logicalIndex >= 0 && logicalIndex < filtered_.size() && filtered_[logicalIndex];
    if (filtered) {
        // Inset by 1 px at the top left and 2 px at the bottom right, so the section's edges stay
        // visible.
        painter->fillRect(button.adjusted(1, 1, -2, -2), kActiveCaption);
    }
    const QPointF centre = QRectF(button).center();
    // A downward triangle 7 px wide and 4 px tall around the button's centre.
    const QPointF arrow[] = {centre + QPointF(-3.5, -2), centre + QPointF(3.5, -2), centre + QPointF(0, 2)};
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(filtered ? kDarkBlue : kGrayText);
    painter->drawPolygon(arrow, 3);
    painter->restore();
}

QRect FilterHeader::filterButtonRect(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex) ||
        sectionSize(logicalIndex) < 2 * kButtonWidth) {
        return {};
    }
    // sectionViewportPosition follows horizontal scrolling and moved sections, so the rect matches
    // where paintSection drew the button.
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    return {right - kButtonWidth, 0, kButtonWidth, titleHeight()};
}

void FilterHeader::setColumnFiltered(int logicalIndex, bool filtered) {
    if (logicalIndex < 0) {
        return;
    }
    if (filtered_.size() <= logicalIndex) {
        // The new entries in between are false.
        filtered_.resize(logicalIndex + 1);
    }
    filtered_[logicalIndex] = filtered;
    viewport()->update();
}

void FilterHeader::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int section = logicalIndexAt(pos);
    // The section's right edge stays the resize grip.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    // With a grip margin of 4 px, the button's last 4 px resize the section instead of opening the
    // drop-down.
    buttonPressed_ =
        event->button() == Qt::LeftButton && filterButtonRect(section).adjusted(0, 0, -grip, 0).contains(pos);
    if (!buttonPressed_) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The base handler is skipped, so the press starts neither a sort nor a section drag.
    event->accept();
    emit filterButtonPressed(section);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared either way, so only the release that follows a button press is
    // swallowed.
    if (std::exchange(buttonPressed_, false)) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void FilterHeader::keyPressEvent(QKeyEvent* event) {
    // A key a filter editor leaves unused comes here on its way to the grid, where Insert would add a
    // record while the user types a filter.
    if (event->key() == Qt::Key_Insert) {
        event->accept();
        return;
    }
    QHeaderView::keyPressEvent(event);
}

void FilterHeader::updateGeometries() {
    // The base update runs first, since it settles the section positions that placeEditors reads.
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::placeEditors() {
    const int top = titleHeight();
    for (int column = 0; column < editors_.size(); ++column) {
        QLineEdit* editor = editors_[column];
        // Editors are placed by logical column; one past count() or under a hidden section is
        // hidden too.
        if (column >= count() || isSectionHidden(column)) {
            editor->hide();
            continue;
        }
        editor->setGeometry(sectionViewportPosition(column), top, sectionSize(column), kFilterHeight);
        editor->show();
    }
    hint_->setGeometry(0, top, width(), kFilterHeight);
    // Raised above the editors so that, while visible, it covers them.
    hint_->raise();
}

void FilterHeader::updateHint() {
    bool empty = true;
    for (const QLineEdit* editor : editors_) {
        // A focused editor keeps the hint hidden even while empty, so the user sees the box they
        // are typing into.
        empty = empty && editor->text().isEmpty() && !editor->hasFocus();
    }
    hint_->setVisible(empty);
}

bool FilterHeader::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        updateHint();
    }
    // The base result is returned, so the editors still receive their focus events.
    return QHeaderView::eventFilter(watched, event);
}

} // namespace app
