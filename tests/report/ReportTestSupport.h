#pragma once
// What the report tests share: a Qt application for fonts and widgets, and an in-memory data set.
#include "report/PreparedReport.h"
#include "report/ReportDataSet.h"
#include "report/ReportPreview.h"
#include "report/ReportSettings.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <string>
#include <vector>

namespace reporttest {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test_report";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

inline QByteArray readFixture(const char* name) {
    QFile f(QString::fromUtf8(UXML_FIXTURES "/report/") + QString::fromUtf8(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The invoice table's six fields, rows given in order.
class ListDataSet : public report::ReportDataSet {
public:
    struct Row {
        QString serie, numero, emissao, chave;
        double valor;
        QString fantasia;
    };
    std::vector<Row> rows;
    bool open = false;
    int opened = 0;

    bool IsOpen() const override { return open; }
    void Open() override {
        open = true;
        ++opened;
    }
    int fieldCount() const override { return 6; }
    QString fieldName(int field) const override {
        static const char* const names[] = {"Serie", "Numero", "Emissao", "Chave", "Valor", "Fantasia"};
        return QString::fromLatin1(names[field]);
    }
    report::FieldType fieldType(int field) const override {
        return field == 4 ? report::FieldType::Float : report::FieldType::Text;
    }
    int rowCount() const override { return open ? static_cast<int>(rows.size()) : 0; }
    report::Value value(int row, int field) const override {
        const Row& r = rows[static_cast<size_t>(row)];
        switch (field) {
        case 0:
            return r.serie;
        case 1:
            return r.numero;
        case 2:
            return r.emissao;
        case 3:
            return r.chave;
        case 4:
            return r.valor;
        default:
            return r.fantasia;
        }
    }

    static ListDataSet withRows(int n) {
        ListDataSet ds;
        for (int i = 1; i <= n; ++i)
            ds.rows.push_back({QStringLiteral("1"), QString::number(100 + i), QStringLiteral("01/02/2024"),
                               QStringLiteral("3524%1").arg(i, 40, 10, QChar(u'0')), 10.0 * i + 0.25,
                               QStringLiteral("LOJA EXEMPLO LTDA")});
        return ds;
    }
};

// Shows pages in a preview as a saved prepared report is opened: written to the file at path, then opened.
// False when the file cannot be written.
inline bool openPages(report::ReportPreview& preview, const report::PreparedReport& pages,
                      const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    report::savePreparedReport(pages, f);
    f.close();
    preview.openPrepared(path);
    return true;
}

} // namespace reporttest
