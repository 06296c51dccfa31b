#pragma once
// The main window: folder choice, import, invoice grid with count and total, gap check and report.
#include "app/InvoiceModel.h"
#include "app/InvoiceTable.h"
#include "app/PrincipalRelatorio.h"
#include "nfe/NFeNotasFiscais.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "rtl/FileIO.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace app {
class DirectoryEdit;
class InvoiceGrid;
class NumericEdit;
class ProgressBar;
} // namespace app

// The web address the logo opens.
inline constexpr char16_t kMakerSite[] = u"https://example.com/";

class TfrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Event handlers; the window runs each inside the handler guard.
    void FormShow();
    void AdvMetroButton2Click();
    void btnMinimizaClick();
    void Image3Click();
    void AdvSmoothButton1Click();
    void btnVerifClick();
    void btn1Click();

    app::InvoiceTable tblNotasXML;
    app::InvoiceModel ds1{tblNotasXML};
    nfe::TNFeComponent NFCeComponent;
    report::Report frxReport1;
    app::InvoiceDataSet dsXML{tblNotasXML};
    report::PdfExport frxPDFExport1;

    QWidget* AdvSmoothExpanderPanel1;
    QLabel* Image25;
    QLabel* Label1;
    QPushButton* btnMinimiza;
    QPushButton* AdvMetroButton2;
    QWidget* Panel2;
    QToolButton* Image3;
    app::DirectoryEdit* diredtPasta;
    QPushButton* AdvSmoothButton1;
    app::ProgressBar* ProgressBar1;
    app::InvoiceGrid* cxGrid1;
    QLabel* pnl1;
    QTableView* cxGrid2;
    QWidget* Panel1;
    QLabel* Label3;
    QLineEdit* edtNotas;
    QLabel* Label2;
    app::NumericEdit* edtSoma;
    QPushButton* btnVerif;
    QPushButton* btn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class TfrmDiretorio;
    friend struct PrincipalTestAccess;

    static rtl::String SN(rtl::StringView text);

    void buildHeader();
    void buildFolderRow();
    void buildGrids();
    void buildBottomBar();
    void connectHandlers();

    rtl::String folderText() const;
    // One entry of the walk: true when it gave a row.
    bool importEntry(const rtl::TSearchRec& entry, double& total);
    void showProgress(int32_t position);

    QString endereco;
    QElapsedTimer progressClock_;
};
