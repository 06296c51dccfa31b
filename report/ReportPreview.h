#pragma once
// The preview window: the prepared pages with print, open, save, export, zoom, find, outline, page setup,
// tools, edit and navigator buttons.
#include "report/PreparedReport.h"

#include <QDialog>

#include <functional>

class QAction;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QLabel;

namespace report {

class Report;

// Paints the pages one below the other at the zoom factor.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void setPages(const PreparedReport* report);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    QRect pageRect(int n) const;
    int pageAt(int y) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreparedReport* report_ = nullptr;
    double zoom_ = 1.0;
    std::vector<QRect> rects_;
    void relayout();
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
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    QListWidget* outline_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QString lastFind_;
};

} // namespace report
