// Arbitrary bytes read as a report template file and, when they make one, laid out over a few invoice rows
// and their first page painted: each step ends, or raises the engine's own error.
#include "report/ReportDataSet.h"
#include "report/ReportError.h"
#include "report/ReportPainter.h"
#include "report/ReportPreparer.h"
#include "report/ReportSettings.h"
#include "report/TemplateReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// The invoice table's fields over three rows, one of them with empty texts.
class Notas : public report::ReportDataSet {
public:
    bool IsOpen() const override { return open_; }
    void Open() override { open_ = true; }
    int fieldCount() const override { return 6; }
    QString fieldName(int field) const override {
        static const std::array<const char*, 6> names = {"Serie", "Numero", "Emissao",
                                                         "Chave", "Valor",  "Fantasia"};
        return QString::fromLatin1(names[static_cast<size_t>(field)]);
    }
    report::FieldType fieldType(int field) const override {
        return field == 4 ? report::FieldType::Float : report::FieldType::Text;
    }
    int rowCount() const override { return open_ ? 3 : 0; }
    report::Value value(int row, int field) const override {
        if (field == 4) {
            return row * 1234.565 - 0.5;
        }
        if (row == 2) {
            return QString();
        }
        return QStringLiteral("%1-%2 ÁÇÃO").arg(row).arg(field);
    }

private:
    bool open_ = false;
};

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "FuzzTemplate";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* instance = new QGuiApplication(argc, argv);
    return *instance;
}

// Rows the template asks for beyond the data set's are laid out one by one: a count in the millions says
// nothing the engine has not shown with a few, and would only make the run slow.
bool pedeLinhasDemais(const report::ReportTemplate& tpl) {
    for (const auto& page : tpl.Pages) {
        for (const auto& band : page.Bands) {
            if (band.RowCount > 50) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const report::ReportTemplate tpl = report::readTemplate(bytes);
        if (pedeLinhasDemais(tpl)) {
            return 0;
        }
        Notas notas;
        report::DataSetRegistry registry;
        registry.add(QStringLiteral("frxDBDataset1"), &notas);
        registry.add(QStringLiteral("ds"), &notas);
        const report::PreparedReport prepared = report::prepareReport(
            tpl, registry, report::BrazilianReportSettings(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        report::paintPage(prepared, 0, painter);
    } catch (const report::ReportError&) {
    }
    return 0;
}
