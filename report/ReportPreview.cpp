/*
 * Shows a prepared report's pages in a modal dialog with a scrolling page view, an optional
 * thumbnail outline and a toolbar for printing, opening, saving, PDF export, zoom, find and page
 * setup. PageView stacks the pages in one column of slots measured in 64-bit pixels and maps that
 * height onto a 32-bit scroll bar through unit_. ReportPreview keeps its own copy of the prepared
 * report in shown_; the view and every thumbnail engine point at it, so refresh must run whenever
 * shown_ is replaced. current_ is the page the navigator stands on: goToPage sets it and scrolls,
 * while the scroll bar's handler follows the page in sight unless goingToPage_ is set. Toolbar
 * actions run through guarded, which turns a thrown std::exception into a message box.
 */
#include "report/ReportPreview.h"

#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportPainter.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {
namespace {

// Pixels of dark gap above, below and beside every page; pageInSight and goToPage add or subtract
// it so that a page's gap counts as part of that page.
constexpr int kGap = 12;
// PageView::setZoom clamps to this range, so zooming in from 8.0 stays at 8.0.
constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;
// SaveDialog::savesPdf compares the selected filter to this exact text, so the text given to the
// dialog and the text compared must stay the same.
const QString kPdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");
const QString kPreparedFilter = QStringLiteral("Relatório preparado (*.rpp)");

// Read from the template's first page and, once edited, written to every template page by
// pageSetup.
struct PageSettings {
    double width, height, left, top, right, bottom; // millimetres, sizes in the page's orientation
    bool landscape;
};

// Qt's own page setup dialog replaces a sheet size its printer does not list (every custom size when no
// printer is installed) by a standard one, so accepting it unchanged would change the paper.
bool editPageSettings(QWidget* parent, PageSettings& page) {
    // Returns false and leaves page untouched when the dialog is cancelled; on OK every field is
    // read back from the boxes at once.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("pageSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Configurar página"));
    auto* form = new QFormLayout(&dialog);
    // Each box belongs to the dialog and is added as a form row when it is created, so the order
    // of the calls below is the order of the rows.
    auto spin = [&](const QString& name, const QString& label, double value, double min, double max) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setObjectName(name);
        box->setDecimals(2);
        box->setRange(min, max);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(value);
        form->addRow(label, box);
        return box;
    };
    // Combo entry i + 1 is kPapers[i], because entry 0 is the custom size.
    struct Paper {
        const char16_t* name;
        double width, height; // portrait
    };
    static constexpr Paper kPapers[] = {
        {u"A4", 210, 297}, {u"A5", 148, 210}, {u"Carta", 215.9, 279.4}, {u"Ofício", 215.9, 355.6}};
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paper"));
    paper->addItem(QStringLiteral("Personalizado"));
    for (const Paper& p : kPapers)
        paper->addItem(QString::fromUtf16(p.name));
    // Matches the page against each sheet whatever its orientation, within 0.05 mm: a landscape
    // 297 x 210 page gives shorter 210 and longer 297, so A4 is selected. With no match the custom
    // entry stays selected.
    for (size_t i = 0; i < std::size(kPapers); ++i) {
        const double shorter = std::min(page.width, page.height), longer = std::max(page.width, page.height);
        if (std::abs(shorter - kPapers[i].width) < 0.05 && std::abs(longer - kPapers[i].height) < 0.05)
            paper->setCurrentIndex(static_cast<int>(i) + 1);
    }
    form->addRow(QStringLiteral("Papel:"), paper);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    // Set before the swap handler is connected, so the initial sizes are not swapped.
    orientation->setCurrentIndex(page.landscape ? 1 : 0);
    form->addRow(QStringLiteral("Orientação:"), orientation);
    QDoubleSpinBox* width =
        spin(QStringLiteral("paperWidth"), QStringLiteral("Largura:"), page.width, 1, 10000);
    QDoubleSpinBox* height =
        spin(QStringLiteral("paperHeight"), QStringLiteral("Altura:"), page.height, 1, 10000);
    QDoubleSpinBox* left =
        spin(QStringLiteral("leftMargin"), QStringLiteral("Margem esquerda:"), page.left, 0, 5000);
    QDoubleSpinBox* top =
        spin(QStringLiteral("topMargin"), QStringLiteral("Margem superior:"), page.top, 0, 5000);
    QDoubleSpinBox* right =
        spin(QStringLiteral("rightMargin"), QStringLiteral("Margem direita:"), page.right, 0, 5000);
    QDoubleSpinBox* bottom =
        spin(QStringLiteral("bottomMargin"), QStringLiteral("Margem inferior:"), page.bottom, 0, 5000);
    // Sizes are kept in the page's orientation: turning the page swaps them.
    QObject::connect(orientation, &QComboBox::currentIndexChanged, &dialog, [width, height] {
        const double w = width->value();
        width->setValue(height->value());
        height->setValue(w);
    });
    // activated fires only on a user's choice, never on setCurrentIndex, so the initial selection
    // does not rewrite the sizes. Choosing A4 while landscape is selected gives width 297 and
    // height 210; the custom entry keeps whatever the boxes hold.
    QObject::connect(paper, &QComboBox::activated, &dialog, [=](int index) {
        if (index <= 0)
            return;
        const Paper& p = kPapers[static_cast<size_t>(index - 1)];
        const bool turned = orientation->currentIndex() == 1;
        width->setValue(turned ? p.height : p.width);
        height->setValue(turned ? p.width : p.height);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Margins are taken as typed; pageSetup limits each to half the sheet.
    page = {width->value(),
            height->value(),
            left->value(),
            top->value(),
            right->value(),
            bottom->value(),
            orientation->currentIndex() == 1};
    return true;
}

// A page's thumbnail in the outline, painted when the outline shows it: painted up front, every page's
// image would be held for as long as the outline lists it, tens of kilobytes a page and gigabytes for a
// long report.
class ThumbnailEngine final : public QIconEngine {
public:
    // Keeps a pointer to the preview's shown_, so each paint draws whatever report is there at
    // that moment.
    ThumbnailEngine(const PreparedReport* report, int page, QSize size)
        : report_(report), page_(page), size_(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A page number past the end paints nothing, for an icon still asking after a shorter
        // report replaced the pages.
        if (page_ >= static_cast<int>(report_->Pages.size()))
            return;
        const QSizeF page = pageSizePixels(report_->Pages[static_cast<size_t>(page_)]);
        const QSize size = size_.boundedTo(rect.size());
        // Fits the page into the smaller of the target rect and the thumbnail size, keeping its
        // shape: a 600 x 900 page in 120 x 160 scales by min(0.2, 0.178) = 0.178.
        const double scale = std::min(size.width() / page.width(), size.height() / page.height());
        painter->save();
        painter->translate(rect.topLeft());
        // Clipped to the thumbnail's box, so drawing outside the page does not spill into
        // neighbouring entries.
        painter->setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
        painter->fillRect(QRect(QPoint(0, 0), size), Qt::white);
        painter->scale(scale, scale);
        paintPage(*report_, page_, *painter);
        painter->restore();
    }

    // Builds a new image on every request; the engine caches nothing, which keeps memory at one
    // page at a time.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image(actualSize(size, mode, state), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(&painter, image.rect(), mode, state);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Never larger than the thumbnail and never smaller than 1 x 1, so the image in pixmap is
        // never empty.
        return size_.boundedTo(size).expandedTo(QSize(1, 1));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_}; }

    // Copies share the same report pointer and page number.
    QIconEngine* clone() const override { return new ThumbnailEngine(*this); }

private:
    const PreparedReport* report_;
    int page_;
    QSize size_;
};

// The save dialog, whose PDF entry is the PDF export: set up as its filter is, it replaces an existing file
// without a prompt, while a prepared report asks first.
class SaveDialog : public QFileDialog {
public:
    // The prepared report filter is listed first, so it is the one selected when the dialog opens.
    explicit SaveDialog(QWidget* parent)
        : QFileDialog(parent, QStringLiteral("Salvar"), {},
                      kPreparedFilter + QStringLiteral(";;") + kPdfFilter) {
        setAcceptMode(QFileDialog::AcceptSave);
        // A native dialog asks before replacing a file whatever its filter, so the PDF entry could not
        // replace without a prompt.
        setOption(QFileDialog::DontUseNativeDialog);
    }
    bool savesPdf() const {
        // A name ending in .pdf in any case counts as PDF even under the prepared filter: "a.PDF"
        // is exported.
        return selectedNameFilter() == kPdfFilter ||
               selectedFiles().value(0).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    }

protected:
    void accept() override {
        // Decided at accept time because the filter and the name can change while the dialog is
        // open; QFileDialog::accept reads this option when it checks for an existing file.
        setOption(QFileDialog::DontConfirmOverwrite, savesPdf());
        QFileDialog::accept();
    }
};

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The dark background shows in the gaps around the white pages.
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // The vertical step counts scroll-bar units, each unit_ pixels.
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setPages(const PreparedReport* report) {
    // Only the pointer is kept: the caller keeps the report alive and calls again when its pages
    // change.
    report_ = report;
    relayout();
}

void PageView::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    relayout();
}

// Tops are 64-bit because many pages at high zoom pass the int range. At zoom 1, three pages 1000
// high get tops 12, 1024 and 2036, and height_ is 3048.
void PageView::relayout() {
    slots_.clear();
    qint64 y = kGap;
    int width = 0;
    if (report_)
        for (const PreparedPage& p : report_->Pages) {
            const QSizeF size = pageSizePixels(p) * zoom_;
            // Sizes are rounded up, so a zoomed page never loses its last pixel row or column.
            const Slot slot{y, static_cast<int>(std::ceil(size.width())),
                            static_cast<int>(std::ceil(size.height()))};
            slots_.push_back(slot);
            y += slot.height + kGap;
            width = std::max(width, slot.width);
        }
    height_ = y;
    // The widest page plus a gap on each side; narrower pages are centred in paintEvent.
    width_ = width + 2 * kGap;
    updateScrollBars();
    viewport()->update();
}

void PageView::updateScrollBars() {
    const qint64 scrollable = std::max<qint64>(0, height_ - viewport()->height());
    // A scroll bar counts in 32 bits: past that, one step stands for several pixels.
    unit_ = scrollable / std::numeric_limits<int>::max() + 1;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, static_cast<int>(scrollable / unit_));
    // At least 1, so a viewport shorter than one unit still pages.
    v->setPageStep(std::max(1, static_cast<int>(viewport()->height() / unit_)));
    QScrollBar* h = horizontalScrollBar();
    // The width fits an int, so horizontal scrolling stays in plain pixels.
    h->setRange(0, std::max(0, width_ - viewport()->width()));
    h->setPageStep(viewport()->width());
}

qint64 PageView::pageTop(int n) const {
    // An unknown page gives 0, the top of the column, rather than failing.
    if (n < 0 || static_cast<size_t>(n) >= slots_.size())
        return 0;
    return slots_[static_cast<size_t>(n)].top;
}

int PageView::pageAt(qint64 y) const {
    // The first page whose bottom gap reaches y.
    const auto it = std::lower_bound(slots_.begin(), slots_.end(), y,
                                     [](const Slot& s, qint64 v) { return s.top + s.height - 1 + kGap < v; });
    if (it == slots_.end())
        return slots_.empty() ? 0 : static_cast<int>(slots_.size()) - 1;
    return static_cast<int>(it - slots_.begin());
}

qint64 PageView::scrollTop() const {
    // With unit_ 2, scroll value 100 is pixel 200.
    return static_cast<qint64>(verticalScrollBar()->value()) * unit_;
}

void PageView::scrollToTop(qint64 y) {
    // Rounded up, so that the page starting at y is the one in sight.
    const qint64 step = y <= 0 ? 0 : (y + unit_ - 1) / unit_;
    // Clamped to the maximum: a page near the end cannot reach the top, and the view stops at its
    // bottom.
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(step, verticalScrollBar()->maximum())));
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport's size, so they are worked out again; the slots
    // stay as they are.
    updateScrollBars();
}

void PageView::paintEvent(QPaintEvent* event) {
    if (!report_)
        return;
    QPainter painter(viewport());
    const qint64 top = scrollTop();
    // The pages are centred in the viewport's width when they fit in it.
    const int left =
        width_ <= viewport()->width() ? (viewport()->width() - width_) / 2 : -horizontalScrollBar()->value();
    const QRect area = event->rect();
    // Starts at the first page reaching the damaged area's top and stops at the first page whose
    // top lies below its bottom, so only pages in sight are painted.
    for (size_t i = static_cast<size_t>(pageAt(top + area.top())); i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.top - top > area.bottom())
            break;
        // Each page is centred in the column: with pages 800 and 600 wide, width_ is 824 and the
        // narrower one sits 12 + 100 pixels in.
        const QRect r(left + kGap + (width_ - 2 * kGap - s.width) / 2, static_cast<int>(s.top - top), s.width,
                      s.height);
        // A translucent dark rectangle 3 pixels down and right of the page, drawn first so the
        // page covers most of it.
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(r, Qt::white);
        painter.save();
        painter.setClipRect(r);
        painter.translate(r.topLeft());
        // Translated, then scaled, so paintPage draws in unzoomed page pixels from the page's
        // corner.
        painter.scale(zoom_, zoom_);
        paintPage(*report_, static_cast<int>(i), painter);
        painter.restore();
    }
}

ReportPreview::ReportPreview(Report* report, QWidget* parent) : QDialog(parent), report_(report) {
    setWindowTitle(QStringLiteral("Visualizar"));
    setModal(true);
    // Without a report shown_ stays empty and pageSetup does nothing.
    if (report_) {
        shown_ = report_->Prepared();
        pdfExport_ = report_->PdfExportFilter();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(this);
    outline_ = new QListWidget(splitter);
    outline_->setObjectName(QStringLiteral("outline"));
    outline_->setViewMode(QListView::IconMode);
    outline_->setFlow(QListView::TopToBottom);
    outline_->setIconSize(QSize(120, 160));
    outline_->setMaximumWidth(180);
    // Hidden until the outline action is checked; refresh fills it only while it is visible.
    outline_->hide();
    // updateNavigator sets the row with signals blocked, so only a row chosen by the user moves
    // the view.
    connect(outline_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            goToPage(row);
    });
    // A click on the entry already highlighted changes no row, yet the user asks for its page again: the
    // pages may have moved within it since.
    connect(outline_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (const int row = outline_->row(item); row >= 0)
            goToPage(row);
    });
    view_ = new PageView(splitter);
    view_->setObjectName(QStringLiteral("pages"));
    splitter->setStretchFactor(1, 1);
    // Called before the splitter is added, so the toolbar sits above the pages; it also creates
    // pageBox_ and pageCountLabel_, which refresh needs.
    buildToolBar();
    layout->addWidget(splitter, 1);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // At the bottom of the view every page below the one at the top is in sight: a window grown taller,
        // which pulls the view up to its new bottom, leaves the navigator on the page it went to.
        const int inSight = pageInSight();
        const bool atBottom = view_->verticalScrollBar()->value() == view_->verticalScrollBar()->maximum();
        // While goToPage scrolls, current_ keeps the page asked for, which may differ from the one
        // at the top when it is near the end.
        if (!goingToPage_ && !(atBottom && current_ > inSight))
            current_ = inSight;
        updateNavigator();
    });
    // Last, because it needs the view, the outline and the navigator built above.
    refresh();
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::addButton(const QString& objectName, const QString& text, const QKeySequence& key,
                                  std::function<void()> slot) {
    // Every action is added to the dialog, so its shortcut works even when no toolbar shows it, as
    // F3 for findNext.
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setToolTip(
        key.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    if (!key.isEmpty())
        action->setShortcut(key);
    // A null slot suits actions that only open a menu or are connected by the caller; any other
    // runs through guarded.
    if (slot)
        connect(action, &QAction::triggered, this, [this, slot] { guarded(slot); });
    addAction(action);
    return action;
}

void ReportPreview::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // layout() is the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);

    bar->addAction(addButton(QStringLiteral("pbPrint"), QStringLiteral("Imprimir"),
                             QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); }));
    bar->addAction(addButton(
        QStringLiteral("pbLoad"), QStringLiteral("Abrir"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
            const QString path =
                QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), {}, kPreparedFilter);
            if (!path.isEmpty())
                openPrepared(path);
        }));
    bar->addAction(addButton(QStringLiteral("pbSave"), QStringLiteral("Salvar"),
                             QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
                                 // Saving offers the export formats too.
                                 SaveDialog dialog(this);
                                 // Returns on cancel and also when no file was chosen.
                                 if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                                     return;
                                 const QString path = dialog.selectedFiles().constFirst();
                                 if (path.isEmpty())
                                     return;
                                 if (dialog.savesPdf())
                                     exportPdf(path);
                                 else
                                     savePrepared(path);
                             }));

    // Holds only the menu; its PDF entry is connected on its own, through guarded.
    QAction* exportAction = addButton(QStringLiteral("pbExport"), QStringLiteral("Exportar"), {}, nullptr);
    auto* exportMenu = new QMenu(this);
    QAction* pdf = exportMenu->addAction(QStringLiteral("Arquivo PDF..."));
    pdf->setObjectName(QStringLiteral("exportPdf"));
    connect(pdf, &QAction::triggered, this, [this] { guarded([this] { quickExport(); }); });
    exportAction->setMenu(exportMenu);
    bar->addAction(exportAction);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(exportAction)))
        b->setPopupMode(QToolButton::InstantPopup);
    bar->addAction(
        addButton(QStringLiteral("pbExportQuick"), QStringLiteral("PDF"), {}, [this] { quickExport(); }));

    QAction* zoomAction = addButton(QStringLiteral("pbZoom"), QStringLiteral("Zoom"), {}, nullptr);
    auto* zoomMenu = new QMenu(this);
    auto zoomEntry = [&](const QString& name, const QString& text, const QKeySequence& key,
                         std::function<void()> f) {
        QAction* a = addButton(name, text, key, std::move(f));
        zoomMenu->addAction(a);
    };
    zoomEntry(QStringLiteral("zoomIn"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn,
              [this] { setZoom(zoom() * 1.25); });
    zoomEntry(QStringLiteral("zoomOut"), QStringLiteral("Reduzir"), QKeySequence::ZoomOut,
              [this] { setZoom(zoom() / 1.25); });
    zoomEntry(QStringLiteral("zoomWholePage"), QStringLiteral("Página inteira"), {},
              [this] { fitWholePage(); });
    zoomEntry(QStringLiteral("zoomPageWidth"), QStringLiteral("Largura da página"), {},
              [this] { fitPageWidth(); });
    zoomEntry(QStringLiteral("zoom100"), QStringLiteral("100%"), {}, [this] { setZoom(1.0); });
    zoomEntry(QStringLiteral("fullScreen"), QStringLiteral("Tela cheia"), QKeySequence(Qt::Key_F11),
              [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    zoomAction->setMenu(zoomMenu);
    bar->addAction(zoomAction);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(zoomAction)))
        b->setPopupMode(QToolButton::InstantPopup);

    bar->addAction(addButton(QStringLiteral("pbFind"), QStringLiteral("Localizar"),
                             QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findFirst(); }));
    // Not on the toolbar; F3 reaches it through the dialog's own action list.
    addButton(QStringLiteral("findNext"), QStringLiteral("Localizar próximo"), QKeySequence(Qt::Key_F3),
              [this] { findNext(); });
    QAction* outline = addButton(QStringLiteral("pbOutline"), QStringLiteral("Estrutura"), {}, nullptr);
    outline->setCheckable(true);
    // Connected to toggled, since the checked state says whether the outline shows.
    connect(outline, &QAction::toggled, this,
            [this](bool on) { guarded([this, on] { toggleOutline(on); }); });
    bar->addAction(outline);
    bar->addAction(addButton(QStringLiteral("pbPageSetup"), QStringLiteral("Configurar página"), {},
                             [this] { pageSetup(); }));
    // Kept for the original's layout: there is nothing behind it.
    bar->addAction(addButton(QStringLiteral("pbTools"), QStringLiteral("Ferramentas"), {}, [] {}));
    QAction* edit = addButton(QStringLiteral("pbEdit"), QStringLiteral("Editar"), {}, nullptr);
    edit->setEnabled(false);
    bar->addAction(edit);

    bar->addSeparator();
    auto* navigator = new QWidget(bar);
    navigator->setObjectName(QStringLiteral("pbNavigator"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    auto navButton = [&](const QString& name, const QString& text, std::function<void()> f) {
        auto* b = new QToolButton(navigator);
        b->setDefaultAction(addButton(name, text, {}, std::move(f)));
        nav->addWidget(b);
    };
    navButton(QStringLiteral("firstPage"), QStringLiteral("|<"), [this] { goToPage(0); });
    // goToPage clamps, so on the first or last page these buttons leave the view where it is.
    navButton(QStringLiteral("priorPage"), QStringLiteral("<"), [this] { goToPage(currentPage() - 1); });
    pageBox_ = new QSpinBox(navigator);
    pageBox_->setObjectName(QStringLiteral("pageNumber"));
    // valueChanged fires only once editing ends, not on each typed digit.
    pageBox_->setKeyboardTracking(false);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) {
        // A value naming the current page causes no scroll, so only a different page number moves
        // the view.
        if (v - 1 != currentPage())
            goToPage(v - 1);
    });
    nav->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(navigator);
    nav->addWidget(pageCountLabel_);
    navButton(QStringLiteral("nextPage"), QStringLiteral(">"), [this] { goToPage(currentPage() + 1); });
    navButton(QStringLiteral("lastPage"), QStringLiteral(">|"), [this] { goToPage(pageCount() - 1); });
    bar->addWidget(navigator);
    bar->addSeparator();
    bar->addAction(addButton(QStringLiteral("pbClose"), QStringLiteral("Fechar"), {}, [this] { reject(); }));
}

void ReportPreview::guarded(const std::function<void()>& action) {
    // Only std::exception is caught, shown with its what() read as UTF-8; other exceptions pass
    // on.
    try {
        action();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void ReportPreview::refresh() {
    // Laid out first, so pageInSight below reads the new slots.
    view_->setPages(&shown_);
    current_ = pageInSight();
    // With no pages the range is 0..0; otherwise 1..page count.
    pageBox_->setRange(std::min(1, pageCount()), pageCount());
    pageCountLabel_->setText(QStringLiteral("de %1").arg(pageCount()));
    if (outline_->isVisible())
        fillOutline();
    updateNavigator();
}

void ReportPreview::updateNavigator() {
    // Blocked so that setting the box does not call goToPage again; it shows 0 when there are no
    // pages.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(pageCount() == 0 ? 0 : currentPage() + 1);
    // The highlighted entry is the page the navigator stands on, so a click on any other one is a move.
    if (outline_->count() == pageCount() && pageCount() > 0) {
        const QSignalBlocker quiet(outline_);
        outline_->setCurrentRow(currentPage());
    }
}

int ReportPreview::pageInSight() const {
    if (pageCount() == 0)
        return 0;
    // kGap is added so the gap above a page counts for it: at scroll 0, y is 12, page 0.
    return view_->pageAt(view_->scrollTop() + kGap);
}

int ReportPreview::currentPage() const {
    // current_ may point past the end after the pages change, so it is clamped each time it is
    // read.
    return std::clamp(current_, 0, std::max(0, pageCount() - 1));
}

void ReportPreview::goToPage(int n) {
    if (pageCount() == 0)
        return;
    n = std::clamp(n, 0, pageCount() - 1);
    current_ = n;
    goingToPage_ = true;
    // The page's top gap goes to the top of the view: page 0 scrolls to 0.
    view_->scrollToTop(view_->pageTop(n) - kGap);
    goingToPage_ = false;
    updateNavigator();
}

double ReportPreview::zoom() const {
    return view_->zoom();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The pages are centred in the width the window now has.
    const int page = currentPage();
    // Setting the same zoom only forces a relayout.
    view_->setZoom(view_->zoom());
    goToPage(page);
}

void ReportPreview::setZoom(double zoom) {
    // Keeps the current page at the top across the zoom change.
    const int page = currentPage();
    view_->setZoom(zoom);
    goToPage(page);
}

void ReportPreview::fitWholePage() {
    if (pageCount() == 0)
        return;
    // Uses the current page's own size, as pages may differ. In a 600 x 800 area after gaps, a 600
    // x 900 page gets min(1.0, 0.889) = 0.889.
    const QSizeF size = pageSizePixels(shown_.Pages[static_cast<size_t>(currentPage())]);
    const QSize area = view_->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    setZoom(std::min(area.width() / size.width(), area.height() / size.height()));
}

void ReportPreview::fitPageWidth() {
    if (pageCount() == 0)
        return;
    const QSizeF size = pageSizePixels(shown_.Pages[static_cast<size_t>(currentPage())]);
    // Only the width counts here, so a tall page runs below the view.
    setZoom((view_->viewport()->width() - 2 * kGap) / size.width());
}

bool ReportPreview::findText(const QString& text, int from) {
    if (text.isEmpty())
        return false;
    // Searches from page from to the end, case-insensitive, in each page's text; a match opens
    // that page, and there is no wrap back to the start.
    for (int n = std::max(0, from); n < pageCount(); ++n)
        if (pageText(shown_.Pages[static_cast<size_t>(n)]).contains(text, Qt::CaseInsensitive)) {
            goToPage(n);
            return true;
        }
    return false;
}

void ReportPreview::findFirst() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Localizar"), QStringLiteral("Texto:"),
                                               QLineEdit::Normal, lastFind_, &ok);
    if (!ok || text.isEmpty())
        return;
    // Remembered even when not found, so F3 tries the same text again.
    lastFind_ = text;
    if (!findText(text, 0))
        QMessageBox::information(this, QStringLiteral("Localizar"), QStringLiteral("Texto não encontrado."));
}

void ReportPreview::findNext() {
    if (lastFind_.isEmpty()) {
        findFirst();
        return;
    }
    // Starts after the current page, so repeated F3 walks forward; past the last match it reports
    // not found instead of wrapping.
    if (!findText(lastFind_, currentPage() + 1))
        QMessageBox::information(this, QStringLiteral("Localizar"), QStringLiteral("Texto não encontrado."));
}

void ReportPreview::exportPdf(const QString& path) {
    // Uses the export filter copied when the preview opened.
    pdfExport_.exportReport(shown_, path);
}

void ReportPreview::quickExport() {
    // The PDF export filter is set up to replace an existing file without a prompt.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar para PDF"), {},
                                                      kPdfFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        exportPdf(path);
}

void ReportPreview::openPrepared(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
    // If loadPreparedReport throws, no assignment happens and the pages shown stay as they were.
    shown_ = loadPreparedReport(file);
    // A saved report has no template behind it: page setup would prepare the other one again.
    report_ = nullptr;
    refresh();
    // A newly opened report starts at its first page.
    goToPage(0);
}

void ReportPreview::savePrepared(const QString& path) {
    // Written beside the file and put in its place once whole: a disk that fills up while saving, which
    // shows only when the last bytes are flushed, leaves the file that was there and is reported.
    QSaveFile file(path);
    // Writes straight into the file when no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()).toStdString());
    savePreparedReport(shown_, file);
    // Flushed first: a commit puts the file in place even when its last bytes failed to reach the disk.
    if (!file.flush() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()).toStdString());
}

void ReportPreview::print() {
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The dialog offers only pages 1 to the page count; printReport reads the choice from the
    // printer.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printReport(shown_, printer);
}

void ReportPreview::pageSetup() {
    // Needs a template with pages; a loaded prepared report has none behind it.
    if (!report_ || report_->Template().Pages.empty())
        return;
    const TemplatePage& first = report_->Template().Pages.front();
    // The first page's settings are the starting values; the result is applied to every page.
    PageSettings page{first.PaperWidth,  first.PaperHeight,  first.LeftMargin, first.TopMargin,
                      first.RightMargin, first.BottomMargin, first.Landscape};
    if (!editPageSettings(this, page))
        return;
    for (TemplatePage& p : report_->Template().Pages) {
        p.PaperWidth = page.width;
        p.PaperHeight = page.height;
        p.Landscape = page.landscape;
        p.PaperSize = 256;
        // Each margin is kept within half the sheet: width 210 with a left margin of 150 gives
        // 105.
        p.LeftMargin = std::min(page.left, page.width / 2);
        p.TopMargin = std::min(page.top, page.height / 2);
        p.RightMargin = std::min(page.right, page.width / 2);
        p.BottomMargin = std::min(page.bottom, page.height / 2);
    }
    // Prepared again and copied into shown_; refresh then lays the new pages out.
    report_->PrepareReport();
    shown_ = report_->Prepared();
    refresh();
}

void ReportPreview::toggleOutline(bool on) {
    outline_->setVisible(on);
    if (on) {
        // Filled each time it is shown, as the pages may have changed while it was hidden; the
        // navigator then highlights the current page.
        fillOutline();
        updateNavigator();
    }
}

void ReportPreview::fillOutline() {
    // Blocked so clearing and adding entries do not fire currentRowChanged, which would call
    // goToPage.
    const QSignalBlocker block(outline_);
    outline_->clear();
    for (int n = 0; n < pageCount(); ++n) {
        const QSizeF size = pageSizePixels(shown_.Pages[static_cast<size_t>(n)]);
        // Within the icon's box: a very tall, narrow sheet scaled to the box's width alone would make an
        // image of hundreds of megabytes.
        const QSize box = outline_->iconSize();
        // A 600 x 900 page in a 120 x 160 box scales by 0.178, giving a 106 x 160 thumbnail.
        const double scale = std::min(box.width() / size.width(), box.height() / size.height());
        // At least one pixel each way, even for a very thin sheet.
        const QSize thumbnail(std::max(1, static_cast<int>(size.width() * scale)),
                              std::max(1, static_cast<int>(size.height() * scale)));
        outline_->addItem(
            new QListWidgetItem(QIcon(new ThumbnailEngine(&shown_, n, thumbnail)), QString::number(n + 1)));
    }
}

} // namespace report
