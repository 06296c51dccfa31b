#pragma once
// The preview window: the prepared pages with print, open, save, export, zoom, find, outline, page setup,
// tools, edit and navigator buttons.
#include "report/PreparedReport.h"
#include "report/ReportOutput.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>

class QAction;
class QListWidget;
class QSpinBox;
class QLabel;

namespace report {

class Report;

// Paints the pages one below the other at the zoom factor. Only the pages in sight are painted, and
// positions are kept in 64 bits: a long report at a large zoom is far taller than a widget can be.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void setPages(const PreparedReport* report);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // Top of page n in the view's whole height, in pixels; 0 when there is no such page.
    qint64 pageTop(int n) const;
    // The page at height y of the view's whole height (the last page below the end).
    int pageAt(qint64 y) const;
    // The height of the view's whole height shown at the top of the viewport, and scrolling to one.
    qint64 scrollTop() const;
    void scrollToTop(qint64 y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        qint64 top;
        int width, height;
    };
    const PreparedReport* report_ = nullptr;
    double zoom_ = 1.0;
    std::vector<Slot> slots_;
    qint64 height_ = 0;
    int width_ = 0;
    qint64 unit_ = 1; // pixels per step of the vertical scroll bar
    void relayout();
    void updateScrollBars();
};

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // The report is kept for page setup, which prepares it again; it may be null for a saved report.
    explicit ReportPreview(Report* report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return static_cast<int>(shown_.Pages.size()); }
    int currentPage() const; // 0-based; 0 when there are no pages
    void goToPage(int n);
    double zoom() const;
    void setZoom(double zoom);
    // Shows the first page at or after `from` whose text holds `text`, ignoring case; false when none does.
    bool findText(const QString& text, int from);
    void exportPdf(const QString& path);
    void openPrepared(const QString& path);
    void savePrepared(const QString& path);
    const PreparedReport& shownReport() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    QAction* addButton(const QString& objectName, const QString& text, const QKeySequence& key,
                       std::function<void()> slot);
    void guarded(const std::function<void()>& action);
    void refresh();
    void updateNavigator();
    void fitWholePage();
    void fitPageWidth();
    void findFirst();
    void findNext();
    void pageSetup();
    void print();
    void quickExport();
    void toggleOutline(bool on);
    void fillOutline();

    Report* report_;
    PreparedReport shown_;
    // Kept apart from the report, which a saved prepared report opened in the preview replaces.
    PdfExport pdfExport_;
    PageView* view_ = nullptr;
    QListWidget* outline_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QString lastFind_;
    // The page the navigator stands on. It is the page at the top of the view, except after going to a page
    // the view cannot scroll to its top, as the last ones when several pages are in sight.
    int current_ = 0;
    bool goingToPage_ = false;
    int pageInSight() const;
};

} // namespace report
