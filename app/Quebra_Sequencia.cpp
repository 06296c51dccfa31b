#include "app/Quebra_Sequencia.h"

#include "app/AppStyle.h"
#include "app/HandlerGuard.h"
#include "app/Principal.h"
#include "app/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "rtl/Variants.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rounding a fraction typed into a cell would take it for a neighbouring invoice and hide or invent a gap,
// so a number that is not whole fails as text that is no number does.
int32_t invoiceNumber(const rtl::Variant& value) {
    const int32_t number = value.AsInteger();
    int64_t plain = 0;
    if (value.kind() == rtl::Variant::Kind::Text && !rtl::TryStrToInt64(value.AsString(), plain) &&
        value.AsDouble() != static_cast<double>(number)) {
        throw rtl::EVariantTypeCastError(
            u"Could not convert variant of type (UnicodeString) into type (Integer)");
    }
    return number;
}

} // namespace

TfrmQuebra::TfrmQuebra(TfrmPrincipal& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), principal_(principal) {
    setWindowTitle(u"frmQuebra"_s);
    setFont(app::tahomaFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, app::kBtnFace);
    setPalette(palette);

    AdvSmoothExpanderPanel1 = app::makeHeaderPanel(this, 52);
    lblQuebra = app::makeHeaderLabel(u"Notas"_s, app::robotoFont(20, true), AdvSmoothExpanderPanel1);
    auto* header = new QVBoxLayout(AdvSmoothExpanderPanel1);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(lblQuebra);

    memQuebra = new QPlainTextEdit(this);
    memQuebra->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only the vertical bar: a line wider than the list, such as the count of numbers left out or a long
    // text typed in, wraps instead of being cut at the edge.
    memQuebra->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memQuebra->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab goes on to "Sair" instead of typing a tab into the list, as a memo does unless it asks for tabs.
    memQuebra->setTabChangesFocus(true);
    QPalette memo = memQuebra->palette();
    memo.setColor(QPalette::Base, Qt::white);
    memQuebra->setPalette(memo);

    AdvSmoothButton1 = new QPushButton(u"Sair"_s, this);
    AdvSmoothButton1->setFixedHeight(35);
    AdvSmoothButton1->setAutoDefault(false);
    app::styleSmoothButton(AdvSmoothButton1, app::robotoFont(13, false), 0);
    app::pressOnEnter(AdvSmoothButton1);

    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    bands->addWidget(AdvSmoothExpanderPanel1);
    bands->addWidget(memQuebra, 1);
    bands->addWidget(AdvSmoothButton1);

    Sair = new QAction(u"Sair"_s, this);
    Sair->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Sair);
    connect(Sair, &QAction::triggered, this, [this] { app::guarded(this, [this] { SairExecute(); }); });
    connect(AdvSmoothButton1, &QPushButton::clicked, this,
            [this] { app::guarded(this, [this] { AdvSmoothButton1Click(); }); });

    resize(133, 266);
    app::centreOnScreen(this);
}

void TfrmQuebra::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // A failure is reported and the window still opens with what the list held.
        app::guarded(this, [this] { FormShow(); });
    }
}

void TfrmQuebra::FormShow() {
    const int32_t N = rtl::StrToInt(app::toNative(principal_.edtNotas->text()));
    vetor.clear();
    vetor.reserve(static_cast<size_t>(std::clamp(N, 0, principal_.ds1.rowCount())));
    // Table order, whatever the grid's sorting or filtering.
    for (int32_t i = 0; i < N; ++i) {
        vetor.push_back(invoiceNumber(principal_.ds1.GetValue(i, 1)));
    }
    insertionSort(vetor, N - 1);
    const QString missing = missingNumbers(vetor);
    if (!missing.isEmpty()) {
        memQuebra->appendPlainText(missing);
    }
}

void TfrmQuebra::AdvSmoothButton1Click() {
    close();
}

void TfrmQuebra::SairExecute() {
    close();
}

void TfrmQuebra::insertionSort(std::vector<int32_t>& A, int32_t highIndex) {
    if (highIndex <= 0 || A.empty()) {
        return;
    }
    const auto last = std::min(static_cast<size_t>(highIndex), A.size() - 1);
    // The same order as an insertion sort (stable, ascending), without its quadratic time: stable_sort
    // insertion-sorts short runs and merges them.
    std::stable_sort(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

QString TfrmQuebra::missingNumbers(const std::vector<int32_t>& sorted) {
    QStringList lines;
    int64_t missing = 0;
    for (size_t k = 1; k < sorted.size(); ++k) {
        const int64_t from = static_cast<int64_t>(sorted[k - 1]) + 1;
        const int64_t to = sorted[k];
        for (int64_t j = from; j < to && lines.size() < kMaxListed; ++j) {
            lines.append(QString::number(j));
        }
        missing += std::max<int64_t>(0, to - from);
    }
    const int64_t unlisted = missing - static_cast<int64_t>(lines.size());
    if (unlisted > 0) {
        lines.append(u"... e mais %1 não listadas"_s.arg(unlisted));
    }
    return lines.join(u'\n');
}
