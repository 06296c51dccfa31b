/*
 * Widget tests for the main, gap and folder windows. They cover layout and captions as built,
 * inserting grid records into the invoice table, closing, the folder window returning its path,
 * and painting after importing the example folder. Windows are built directly and driven with
 * setText and click. A modal gap window is captured by a zero-delay timer that grabs the active
 * modal widget and closes it. PrincipalTestAccess lets a test read the main window's endereco
 * member.
 */
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/FilterHeader.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "app/ProgressBar.h"
#include "app/Quebra_Sequencia.h"
#include "app/diretorio.h"
#include "rtl/FormatSettings.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

struct PrincipalTestAccess {
    static const QString& endereco(const TfrmPrincipal& w) { return w.endereco; }
};

TEST(MainWindow, StartsEmptyWithItsBandsInPlace) {
    rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    // The window is frameless, at a fixed 1024 by 666.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), QSize(1024, 666));
    window.show();

    // Each band is checked by its top, exclusive bottom and full width. Since each bottom equals
    // the next band's top, the six bands tile 0 to 666 with no gap or overlap.
    struct Band {
        const char* name;
        QWidget* widget;
        int top;
        int bottom;
    };
    const Band bands[] = {
        {"header", window.AdvSmoothExpanderPanel1, 0, 52}, {"folder row", window.Panel2, 52, 117},
        {"invoice grid", window.cxGrid1, 117, 476},        {"caption strip", window.pnl1, 476, 500},
        {"empty grid", window.cxGrid2, 500, 618},          {"bottom bar", window.Panel1, 618, 666},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.widget->geometry().top(), b.top);
        // QRect::bottom() is top + height - 1, so adding 1 gives the exclusive edge: the header
        // spans 0 to 51 and ends at 52.
        EXPECT_EQ(b.widget->geometry().bottom() + 1, b.bottom);
        EXPECT_EQ(b.widget->width(), 1024);
    }
    // The two buttons sit side by side at the right edge: 973 + 51 = 1024 and 922 + 51 = 973.
    EXPECT_EQ(window.AdvMetroButton2->geometry(), QRect(973, 0, 51, 52));
    EXPECT_EQ(window.btnMinimiza->geometry(), QRect(922, 0, 51, 52));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Utilitário para XML"));
    EXPECT_EQ(window.pnl1->text(), QStringLiteral("Notas não localizadas"));
    EXPECT_EQ(window.btnVerif->text(), QStringLiteral("Verificar quebra de Sequência"));
    EXPECT_EQ(window.btn1->text(), QStringLiteral("Imprimir Relatório"));

    EXPECT_EQ(window.ProgressBar1->geometry(), QRect(5, 46, 1024, 17)) << "as wide as the window once shown";
    EXPECT_TRUE(window.edtNotas->text().isEmpty());
    EXPECT_FALSE(window.edtNotas->isEnabled());
    // Before any import the count is empty and the total already reads "R$ 0,00"; both fields are
    // read-only.
    EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 0,00"));
    EXPECT_FALSE(window.edtSoma->isEnabled());
    EXPECT_FALSE(window.tblNotasXML.Active());
    EXPECT_EQ(window.cxGrid1->model()->rowCount(), 0);
    // The filter row shows its hint while the grid is empty.
    EXPECT_TRUE(window.cxGrid1->filterHeader().hintLabel()->isVisible());
    EXPECT_EQ(window.cxGrid1->filterHeader().hintLabel()->text(), QStringLiteral("Clique aqui para filtrar"));
}

// The captions a user reads on each window, the grid's column headers among them, as the windows are built.
TEST(Windows, ShowTheirCaptions) {
    TfrmPrincipal principal;
    TfrmQuebra gap(principal, &principal);
    const QAbstractItemModel& grid = *principal.cxGrid1->model();
    // Reads a column's horizontal header text from the grid's model.
    const auto header = [&grid](int column) { return grid.headerData(column, Qt::Horizontal).toString(); };
    struct Case {
        const char* what;
        QString shown;
        const char* expected;
    };
    const Case cases[] = {
        {"main window's task bar caption", principal.windowTitle(), "frmPrincipal"},
        {"import button", principal.AdvSmoothButton1->text(), "IMPORTAR"},
        {"count label", principal.Label3->text(), "Nota(s):"},
        {"total label", principal.Label2->text(), "Total em R$:"},
        {"column 0", header(0), "Serie"},
        {"column 1", header(1), "Numero"},
        {"column 2", header(2), "Emissao"},
        {"column 3", header(3), "Chave"},
        {"column 4", header(4), "Valor"},
        {"column 5", header(5), "Fantasia"},
        {"gap window's caption", gap.windowTitle(), "frmQuebra"},
        {"gap window's header", gap.lblQuebra->text(), "Notas"},
        {"gap window's button", gap.AdvSmoothButton1->text(), "Sair"},
        {"gap window's action", gap.Sair->text(), "Sair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown.toStdString(), c.expected);
    }
}

TEST(MainWindow, GridInsertsRecordsIntoTheOpenTableOnly) {
    TfrmPrincipal window;
    window.show();
    // The table is closed, so the insert adds nothing.
    window.cxGrid1->insertRecord();
    EXPECT_EQ(window.tblNotasXML.RecordCount(), 0) << "nothing is inserted while the table is closed";
    // Two records, numbered 1 and 2, are appended inside changeTable.
    window.ds1.changeTable([&] {
        window.tblNotasXML.Open();
        window.tblNotasXML.SetText(window.tblNotasXML.Append(), app::Column::Numero, u"1");
        window.tblNotasXML.SetText(window.tblNotasXML.Append(), app::Column::Numero, u"2");
    });
    // With record 1 current, the insert puts an empty record at index 1 and moves "2" to index 2.
    window.cxGrid1->setCurrentIndex(window.cxGrid1->model()->index(1, 0));
    window.cxGrid1->insertRecord();
    ASSERT_EQ(window.tblNotasXML.RecordCount(), 3);
    EXPECT_EQ(window.tblNotasXML.Text(1, app::Column::Numero), "") << "inserted before the current record";
    EXPECT_EQ(window.tblNotasXML.Text(2, app::Column::Numero), "2");
}

TEST(MainWindow, CloseEndsTheWindow) {
    TfrmPrincipal window;
    window.show();
    // This is the top-right button at x 973, which closes the window.
    window.AdvMetroButton2->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(FolderWindow, ItsButtonHandsTheFolderToTheMainWindowAndCloses) {
    TfrmPrincipal principal;
    TfrmDiretorio folder(principal);
    EXPECT_EQ(folder.windowTitle(), QStringLiteral("Diretório"));
    EXPECT_EQ(folder.AdvSmoothButton1->text(), QStringLiteral("Selecionar Diretório"));
    folder.show();
    folder.diredtPasta->setText(QStringLiteral("/dados/notas"));
    folder.AdvSmoothButton1->click();
    // The folder window writes its path into the main window's endereco before hiding itself.
    EXPECT_EQ(PrincipalTestAccess::endereco(principal), QStringLiteral("/dados/notas"));
    EXPECT_FALSE(folder.isVisible());
}

// Paints the window after importing the sample folder, and the gap window; UXML_SCREENSHOT names where to
// keep the pictures.
TEST(MainWindow, PaintsAfterAnImport) {
    rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    window.show();
    window.diredtPasta->setText(QStringLiteral(UXML_EXAMPLES "/notas"));
    window.AdvSmoothButton1->click();
    const QImage picture = window.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(1024, 666));
    // Point (300, 40) lies inside the header band, which spans 0 to 52.
    EXPECT_EQ(picture.pixelColor(300, 40), QColor(0, 34, 69)) << "the header's dark blue";
    QImage gapPicture;
    // The zero-delay timer fires inside the gap window's modal loop, which the click below runs.
    // It grabs the window, then closes it so the click can return with gapPicture filled.
    QTimer::singleShot(0, [&gapPicture] {
        if (auto* gap = qobject_cast<TfrmQuebra*>(QApplication::activeModalWidget())) {
            gapPicture = gap->grab().toImage();
            gap->close();
        }
    });
    window.btnVerif->click();
    ASSERT_EQ(gapPicture.size(), QSize(133, 266));
    EXPECT_EQ(gapPicture.pixelColor(5, 5), QColor(0, 34, 69));
    // Pictures are saved only when UXML_SCREENSHOT is set, as that path plus ".principal.png" and
    // ".quebra.png".
    if (const QByteArray path = qgetenv("UXML_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path) + QStringLiteral(".principal.png")));
        EXPECT_TRUE(gapPicture.save(QString::fromLocal8Bit(path) + QStringLiteral(".quebra.png")));
    }
}
