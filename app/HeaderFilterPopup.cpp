#include "app/HeaderFilterPopup.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {
namespace {

constexpr int kVisibleRows = 16;
constexpr int kMinWidth = 100;

} // namespace

HeaderFilterPopup::HeaderFilterPopup(const QStringList& values, const std::optional<QString>& current,
                                     const QRect& opener, int columnWidth, QWidget* parent)
    : QFrame(parent, Qt::Popup), list_(new QListWidget(this)), opener_(opener) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A window takes no font from its parent by itself.
    if (parent != nullptr) {
        setFont(parent->font());
    }
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    setFocusProxy(list_);
    // An open popup is given the keys of its focus widget, and without one only Escape would act.
    list_->setFocus();
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->addItem(u"(Todos)"_s);
    list_->addItems(values);
    const qsizetype at = current ? values.indexOf(*current) : -1;
    list_->setCurrentRow(at >= 0 ? static_cast<int>(at) + 1 : 0);

    const int rows = std::min(list_->count(), kVisibleRows);
    // Fixed, or the scroll area's minimum height would leave a short list padded with blank rows.
    list_->setFixedHeight(rows * list_->sizeHintForRow(0));
    // As wide as the column shows the values, so a long list is not measured item by item.
    resize(std::max(kMinWidth, columnWidth),
           list_->height() + 2 * (layout->contentsMargins().top() + frameWidth()));

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { pick(list_->row(item)); });
}

void HeaderFilterPopup::pick(int row) {
    // A click may both click and activate the item; the first of them decides.
    if (done_ || row < 0 || row >= list_->count()) {
        return;
    }
    done_ = true;
    emit picked(row == 0 ? std::nullopt : std::optional<QString>(list_->item(row)->text()));
    close();
}

void HeaderFilterPopup::mousePressEvent(QMouseEvent* event) {
    // A press on the button that opened the list only closes it, instead of opening it again.
    if (!rect().contains(event->position().toPoint()) &&
        opener_.contains(event->globalPosition().toPoint())) {
        setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

} // namespace app
