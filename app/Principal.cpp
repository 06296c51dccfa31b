#include "app/Principal.h"

#include "app/AppStyle.h"
#include "app/DirectoryEdit.h"
#include "app/HandlerGuard.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Pictures.h"
#include "app/ProgressBar.h"
#include "app/QtText.h"
#include "app/Quebra_Sequencia.h"
#include "nfe/NFeUtil.h"
#include "rtl/SysUtils.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProgressRepaintMs = 40;

QPushButton* makeHeaderButton(const QPixmap& glyph, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFixedSize(51, 52);
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(42, 42));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"
                          u"QPushButton:hover { background-color: rgba(255, 255, 255, 40); }"
                          u"QPushButton:pressed { background-color: rgba(255, 255, 255, 70); }"_s);
    return button;
}

// Rounded to cents, halves to even, in extended precision; beyond 2^62 cents a double holds no fraction.
double roundToCents(double total) {
    constexpr int64_t kLimit = int64_t{1} << 62;
    int64_t cents = 0;
    if (!rtl::TryRoundHalfEvenTimes(total, 100, cents) || cents >= kLimit || cents <= -kLimit) {
        return total;
    }
    return rtl::ExtendedHundredths(cents);
}

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(u"frmPrincipal"_s);
    setFont(app::tahomaFont(11));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, app::kBtnFace);
    setPalette(palette);

    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    buildHeader();
    buildFolderRow();
    buildGrids();
    buildBottomBar();
    bands->addWidget(AdvSmoothExpanderPanel1);
    bands->addWidget(Panel2);
    bands->addWidget(cxGrid1, 1);
    bands->addWidget(pnl1);
    bands->addWidget(cxGrid2);
    bands->addWidget(Panel1);
    connectHandlers();
    // The PDF export filter's settings as the form keeps them; the report's preview exports through it.
    frxPDFExport1.Author = u"FastReport"_s;
    frxPDFExport1.Subject = u"FastReport PDF export"_s;
    frxReport1.SetPdfExport(&frxPDFExport1);

    resize(1024, 666);
    app::centreOnScreen(this);
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::buildHeader() {
    AdvSmoothExpanderPanel1 = app::makeHeaderPanel(this, 52);
    auto* row = new QHBoxLayout(AdvSmoothExpanderPanel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Image25 = new QLabel(AdvSmoothExpanderPanel1);
    Image25->setFixedSize(38, 52);
    Image25->setAlignment(Qt::AlignCenter);
    Image25->setPixmap(app::headerIcon());

    Label1 =
        app::makeHeaderLabel(u"Utilitário para XML"_s, app::robotoFont(27, true), AdvSmoothExpanderPanel1);
    Label1->setFixedSize(Label1->sizeHint().width(), 33);

    btnMinimiza = makeHeaderButton(app::minimiseGlyph(), AdvSmoothExpanderPanel1);
    AdvMetroButton2 = makeHeaderButton(app::closeGlyph(), AdvSmoothExpanderPanel1);

    row->addWidget(Image25);
    row->addWidget(Label1, 0, Qt::AlignTop);
    row->addStretch(1);
    row->addWidget(btnMinimiza);
    row->addWidget(AdvMetroButton2);
}

void TfrmPrincipal::buildFolderRow() {
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(65);

    Image3 = new QToolButton(Panel2);
    Image3->setGeometry(0, -2, 63, 48);
    Image3->setIcon(QIcon(app::makerLogo().scaled(63, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Image3->setIconSize(QSize(63, 48));
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setFocusPolicy(Qt::NoFocus);
    Image3->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_s);

    diredtPasta = new app::DirectoryEdit(Panel2);
    diredtPasta->setGeometry(80, 14, 731, 21);

    AdvSmoothButton1 = new QPushButton(u"IMPORTAR"_s, Panel2);
    AdvSmoothButton1->setGeometry(817, -2, 127, 48);
    AdvSmoothButton1->setIcon(QIcon(app::importGlyph()));
    AdvSmoothButton1->setIconSize(QSize(24, 24));
    app::styleSmoothButton(AdvSmoothButton1, app::robotoFont(11, true), 6);

    ProgressBar1 = new app::ProgressBar(Panel2);
    ProgressBar1->setGeometry(5, 46, 1014, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

void TfrmPrincipal::buildGrids() {
    cxGrid1 = new app::InvoiceGrid(ds1, this);
    cxGrid1->horizontalHeader()->resizeSection(static_cast<int>(app::Column::Serie), 50);
    cxGrid1->horizontalHeader()->resizeSection(static_cast<int>(app::Column::Numero), 90);
    cxGrid1->horizontalHeader()->resizeSection(static_cast<int>(app::Column::Emissao), 90);
    cxGrid1->horizontalHeader()->resizeSection(static_cast<int>(app::Column::Chave), 330);
    cxGrid1->horizontalHeader()->resizeSection(static_cast<int>(app::Column::Valor), 74);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    pnl1 = new QLabel(u"Notas não localizadas"_s, this);
    pnl1->setFixedHeight(24);
    pnl1->setAlignment(Qt::AlignCenter);
    pnl1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The strip's grid has no data: it only ever shows its "CHAVE" column.
    auto* empty = new QStandardItemModel(0, 1, this);
    empty->setHorizontalHeaderLabels({u"CHAVE"_s});
    cxGrid2 = new QTableView(this);
    cxGrid2->setModel(empty);
    cxGrid2->setFixedHeight(118);
    cxGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid2->verticalHeader()->hide();
    cxGrid2->horizontalHeader()->resizeSection(0, 800);
}

void TfrmPrincipal::buildBottomBar() {
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(48);

    Label3 = new QLabel(u"Nota(s):"_s, Panel1);
    Label3->move(17, 16);
    edtNotas = new QLineEdit(Panel1);
    edtNotas->setGeometry(63, 13, 121, 21);
    edtNotas->setEnabled(false);

    Label2 = new QLabel(u"Total em R$:"_s, Panel1);
    Label2->move(199, 16);
    edtSoma = new app::NumericEdit(Panel1);
    edtSoma->setGeometry(266, 13, 119, 21);
    edtSoma->setEnabled(false);

    // The boxes only show results: greyed as disabled edits are, yet readable.
    for (QLineEdit* box : {edtNotas, static_cast<QLineEdit*>(edtSoma)}) {
        QPalette readable = box->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, app::kGrayText);
        readable.setColor(QPalette::Disabled, QPalette::Base, app::kBtnFace);
        box->setPalette(readable);
    }

    btnVerif = new QPushButton(u"Verificar quebra de Sequência"_s, Panel1);
    btnVerif->setGeometry(418, 1, 192, 22);
    btn1 = new QPushButton(u"Imprimir Relatório"_s, Panel1);
    btn1->setGeometry(418, 25, 192, 22);
}

void TfrmPrincipal::connectHandlers() {
    const auto on = [this](QAbstractButton* button, void (TfrmPrincipal::*handler)()) {
        app::pressOnEnter(button);
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { app::guarded(this, [&] { (this->*handler)(); }); });
    };
    on(AdvMetroButton2, &TfrmPrincipal::AdvMetroButton2Click);
    on(btnMinimiza, &TfrmPrincipal::btnMinimizaClick);
    on(Image3, &TfrmPrincipal::Image3Click);
    on(AdvSmoothButton1, &TfrmPrincipal::AdvSmoothButton1Click);
    on(btnVerif, &TfrmPrincipal::btnVerifClick);
    on(btn1, &TfrmPrincipal::btn1Click);
}

void TfrmPrincipal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        app::guarded(this, [this] { FormShow(); });
    }
}

void TfrmPrincipal::FormShow() {
    // The bar keeps its left of 5, so it runs past the right edge, as it always did.
    ProgressBar1->resize(width(), ProgressBar1->height());
}

void TfrmPrincipal::AdvMetroButton2Click() {
    close();
}

void TfrmPrincipal::btnMinimizaClick() {
    showMinimized();
}

void TfrmPrincipal::Image3Click() {
    QDesktopServices::openUrl(QUrl(app::toQString(kMakerSite)));
}

rtl::String TfrmPrincipal::SN(rtl::StringView text) {
    return nfe::OnlyNumber(text);
}

rtl::String TfrmPrincipal::folderText() const {
    return app::toNative(diredtPasta->text());
}

void TfrmPrincipal::AdvSmoothButton1Click() {
    int32_t ok = 0;
    double total = 0.0;
    ds1.changeTable([&] {
        tblNotasXML.Clear();
        tblNotasXML.Close();
        // One listing serves both the count and the walk: a large folder takes a while to list.
        const std::vector<rtl::TSearchRec> entries = rtl::FindEntries(folderText() + u"/*.xml");
        const auto n =
            static_cast<int32_t>(std::min<size_t>(entries.size(), std::numeric_limits<int32_t>::max()));
        // Only a file that gives a row moves the bar: until then it keeps the last import's position,
        // held inside the new range.
        const int kept = std::clamp(ProgressBar1->value(), 0, n);
        ProgressBar1->setMinimum(0);
        ProgressBar1->setMaximum(n);
        ProgressBar1->setValue(kept);
        progressClock_.start();
        ProgressBar1->repaint();
        // The bar takes each file's position unpainted; showProgress paints it every so often.
        ProgressBar1->holdPainting(true);
        const auto release = qScopeGuard([this] { ProgressBar1->holdPainting(false); });
        for (const rtl::TSearchRec& entry : entries) {
            try {
                if (importEntry(entry, total)) {
                    ++ok;
                    showProgress(ok);
                }
            } catch (...) {
                // A file that fails to load gets no row; the walk goes on without a word.
            }
        }
        ProgressBar1->paintNow();
    });
    // The row appended last is the table's current row, and so the bound grid's, wherever a sort puts it.
    if (ok > 0) {
        cxGrid1->setCurrentIndex(cxGrid1->proxy().mapFromSource(ds1.index(tblNotasXML.RecordCount() - 1, 0)));
    }
    edtNotas->setText(app::toQString(rtl::IntToStr(ok)));
    edtSoma->setValue(roundToCents(total));
}

bool TfrmPrincipal::importEntry(const rtl::TSearchRec& entry, double& total) {
    nfe::TNotasFiscais& notas = NFCeComponent.NotasFiscais;
    notas.Clear();
    if (entry.IsDirectory) {
        // Loading a directory fails on the original platform; here it is skipped before the attempt.
        return false;
    }
    notas.LoadFromFile(folderText() + u"/" + entry.Name, false);
    tblNotasXML.Open();
    if (notas.Count() == 0) {
        return false;
    }
    const nfe::TNFe& nota = notas.Items(0).NFe;
    // Every value is worked out before the row is added, so a failure leaves no half-filled row.
    const rtl::String serie = rtl::IntToStr(nota.Ide.serie);
    const rtl::String emissao = rtl::DateToStr(nota.Ide.dEmi);
    const rtl::String numero = rtl::IntToStr(nota.Ide.nNF);
    const rtl::String chave = SN(entry.Name);
    const double valor = nota.Total.ICMSTot.vNF.ToDouble();
    const int32_t row = tblNotasXML.Append();
    tblNotasXML.SetText(row, app::Column::Serie, serie);
    tblNotasXML.SetText(row, app::Column::Emissao, emissao);
    tblNotasXML.SetText(row, app::Column::Numero, numero);
    tblNotasXML.SetText(row, app::Column::Chave, chave);
    tblNotasXML.SetDouble(row, app::Column::Valor, valor);
    tblNotasXML.SetText(row, app::Column::Fantasia, nota.Emit.xNome);
    total += valor;
    return true;
}

void TfrmPrincipal::showProgress(int32_t position) {
    ProgressBar1->setValue(position);
    // Painting every step would cost more than loading small files; input stays blocked meanwhile.
    if (progressClock_.elapsed() >= kProgressRepaintMs) {
        ProgressBar1->paintNow();
        progressClock_.restart();
    }
}

void TfrmPrincipal::btnVerifClick() {
    // Freed once closed: it is never shown again, and a window kept until exit would hold its list, up to
    // the bound's lines, for every check of a day.
    TfrmQuebra window(*this, this);
    window.exec();
}
