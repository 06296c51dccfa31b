// The windows driven by keys alone, as a user who does not take up the mouse works them.
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/FilterHeader.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "app/Quebra_Sequencia.h"
#include "app/diretorio.h"
#include "rtl/FormatSettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using apptest::ModalSeen;
using namespace Qt::StringLiterals;

struct PrincipalTestAccess {
    static const QString& endereco(const TfrmPrincipal& w) { return w.endereco; }
};

namespace {

// Invoices numbered 1, 2 and 4 in a folder of their own.
class InvoiceFolder {
public:
    InvoiceFolder() {
        for (const int number : {1, 2, 4}) {
            apptest::Invoice invoice;
            invoice.nNF = number;
            apptest::writeFile(QDir(dir_.path()), u"nota%1.xml"_s.arg(number), apptest::invoiceXml(invoice));
        }
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Keys go where the focus is, as the keyboard's do.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// The window that closed a modal one is active again, as the desktop makes it.
void focusOn(QWidget* widget) {
    widget->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
    widget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), widget);
}

// Runs check once the modal window that action opens is up and active, then closes that window if it is
// still open.
void withModal(const std::function<void()>& action, const std::function<void(QWidget&)>& check) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (opened || modal == nullptr || !modal->isVisible() || QApplication::activeWindow() != modal) {
            return;
        }
        opened = true;
        check(*modal);
        if (modal->isVisible()) {
            modal->close();
        }
    });
    poll.start();
    action();
    EXPECT_TRUE(opened);
}

} // namespace

// The main window shown and active under Brazilian settings, beside a folder of three invoices.
class KeyboardSession : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The folder typed into the box, which has the focus, then IMPORTAR reached by Tab and pressed by `key`.
    void importByKeys(Qt::Key key) {
        QTest::keyClicks(window.diredtPasta, folder.path());
        press(Qt::Key_Tab);
        press(key);
        ASSERT_EQ(window.edtNotas->text(), u"3"_s);
    }

    const rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    const InvoiceFolder folder;
    TfrmPrincipal window;
};

// Enter pressed on a focused button presses it, as Space does; none of them is a default button.
TEST(Keyboard, EnterPressesTheFocusedButton) {
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    const InvoiceFolder folder;
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "Enter");
        TfrmPrincipal window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.diredtPasta->setText(folder.path());

        focusOn(window.AdvSmoothButton1);
        std::vector<ModalSeen> seen = apptest::runThroughModals([&] { press(enter); });
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(window.edtNotas->text(), u"3"_s) << "IMPORTAR";

        focusOn(window.btnVerif);
        seen = apptest::runThroughModals([&] { press(enter); });
        ASSERT_EQ(seen.size(), 1u) << "Verificar quebra de Sequência";
        EXPECT_EQ(seen[0].kind, ModalSeen::Kind::Gap);
        EXPECT_EQ(seen[0].text, u"3"_s);

        focusOn(window.btn1);
        seen = apptest::runThroughModals([&] { press(enter); });
        ASSERT_EQ(seen.size(), 1u) << "Imprimir Relatório";
        EXPECT_EQ(seen[0].kind, ModalSeen::Kind::Other) << "the preview";

        focusOn(window.btnVerif);
        withModal([&] { press(enter); },
                  [&](QWidget& modal) {
                      auto* gap = qobject_cast<TfrmQuebra*>(&modal);
                      ASSERT_NE(gap, nullptr);
                      focusOn(gap->AdvSmoothButton1);
                      press(enter);
                      EXPECT_FALSE(gap->isVisible()) << "Sair";
                  });

        TfrmDiretorio folderWindow(window);
        folderWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&folderWindow));
        focusOn(folderWindow.diredtPasta);
        QTest::keyClicks(folderWindow.diredtPasta, u"/dados/notas"_s);
        press(enter);
        EXPECT_TRUE(folderWindow.isVisible()) << "Enter in the folder box presses no button";
        focusOn(folderWindow.AdvSmoothButton1);
        press(enter);
        EXPECT_FALSE(folderWindow.isVisible()) << "Selecionar Diretório";
        EXPECT_EQ(PrincipalTestAccess::endereco(window), u"/dados/notas"_s);
    }
}

// Enter held down presses a button once, as Space does: the key's repeats, which queue up while a long
// import or a modal window keeps the program busy, press nothing again.
TEST_F(KeyboardSession, EnterHeldDownPressesTheButtonOnce) {
    window.diredtPasta->setText(folder.path());
    window.AdvSmoothButton1Click();
    ASSERT_EQ(window.edtNotas->text(), u"3"_s);

    struct Case {
        const char* name;
        QPushButton* button;
        ModalSeen::Kind opens;
    };
    const Case cases[] = {{"Verificar quebra de Sequência", window.btnVerif, ModalSeen::Kind::Gap},
                          {"Imprimir Relatório", window.btn1, ModalSeen::Kind::Other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ModalSeen> seen = apptest::runThroughModals([&] {
            for (const bool repeated : {false, true, true, true}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
                QApplication::sendEvent(c.button, &press);
            }
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(c.button, &release);
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, c.opens);
    }
}

// With the imported rows in the grid, Tab and Shift+Tab go round the window's controls in the order they
// stand, top to bottom and left to right: the grid lets the focus go on instead of moving it from cell to
// cell. The filter row's boxes are stops of the grid's own.
TEST_F(KeyboardSession, TabGoesRoundTheMainWindowInLayoutOrder) {
    ASSERT_EQ(QApplication::focusWidget(), window.diredtPasta) << "the folder box has the focus at start";
    importByKeys(Qt::Key_Space);

    const QList<QWidget*> layout = {window.diredtPasta, window.AdvSmoothButton1, window.cxGrid1,
                                    window.cxGrid2,     window.btnVerif,         window.btn1};
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool reversed;
    };
    const Case cases[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, false},
                          {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, true}};
    const QModelIndex current = window.cxGrid1->currentIndex();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusOn(window.diredtPasta);
        QList<QWidget*> stops;
        int filterBoxes = 0;
        for (int i = 0; i < 20 && (i == 0 || QApplication::focusWidget() != window.diredtPasta); ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (focus->parentWidget() == &window.cxGrid1->filterHeader()) {
                ++filterBoxes;
            } else if (stops.isEmpty() || stops.back() != focus) {
                stops.append(focus);
            }
            press(c.key, c.modifiers);
        }
        QList<QWidget*> expected = layout;
        if (c.reversed) {
            std::reverse(expected.begin() + 1, expected.end());
        }
        EXPECT_EQ(stops, expected);
        EXPECT_EQ(filterBoxes, window.cxGrid1->model()->columnCount());
        EXPECT_EQ(window.cxGrid1->currentIndex(), current) << "passing by moves no cell";
    }
}

// The gap window opens with the list focused; Tab goes on to "Sair" without typing into the list, and
// Enter there or Esc anywhere leaves the window.
TEST_F(KeyboardSession, TheGapWindowIsLeftByKeys) {
    importByKeys(Qt::Key_Return);

    struct Case {
        const char* name;
        Qt::Key leaveBy;
    };
    for (const Case& c : {Case{"Enter on Sair", Qt::Key_Return}, Case{"Esc on Sair", Qt::Key_Escape}}) {
        SCOPED_TRACE(c.name);
        focusOn(window.btnVerif);
        withModal([&] { press(Qt::Key_Return); },
                  [&](QWidget& modal) {
                      auto* gap = qobject_cast<TfrmQuebra*>(&modal);
                      ASSERT_NE(gap, nullptr);
                      EXPECT_EQ(QApplication::focusWidget(), gap->memQuebra);
                      press(Qt::Key_Tab);
                      EXPECT_EQ(QApplication::focusWidget(), gap->AdvSmoothButton1);
                      EXPECT_EQ(gap->memQuebra->toPlainText(), u"3"_s) << "Tab typed nothing into the list";
                      press(Qt::Key_Backtab, Qt::ShiftModifier);
                      EXPECT_EQ(QApplication::focusWidget(), gap->memQuebra);
                      press(Qt::Key_Tab);
                      press(c.leaveBy);
                      EXPECT_FALSE(gap->isVisible());
                  });
    }
    focusOn(window.btnVerif);
    withModal([&] { press(Qt::Key_Return); },
              [&](QWidget& modal) {
                  press(Qt::Key_Escape);
                  EXPECT_FALSE(modal.isVisible()) << "Esc in the list";
              });
}

// Alt+Down in a folder box presses its button: the folder dialog opens, a folder typed there and confirmed
// with Enter fills the box, and the window's button takes it from there.
TEST(Keyboard, AltDownPicksAFolderInTheFolderBox) {
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    const InvoiceFolder folder;
    const auto pickFolder = [&](app::DirectoryEdit* box) {
        focusOn(box);
        withModal([&] { press(Qt::Key_Down, Qt::AltModifier); },
                  [&](QWidget& modal) {
                      ASSERT_NE(qobject_cast<QFileDialog*>(&modal), nullptr);
                      press(Qt::Key_A, Qt::ControlModifier);
                      QTest::keyClicks(QApplication::focusWidget(), folder.path());
                      press(Qt::Key_Return);
                      EXPECT_FALSE(modal.isVisible());
                  });
        EXPECT_EQ(QDir(box->text()).canonicalPath(), QDir(folder.path()).canonicalPath());
    };

    TfrmPrincipal window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pickFolder(window.diredtPasta);
    focusOn(window.diredtPasta);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(window.edtNotas->text(), u"3"_s) << "the picked folder is imported";

    TfrmDiretorio folderWindow(window);
    folderWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&folderWindow));
    EXPECT_EQ(QApplication::focusWidget(), folderWindow.diredtPasta)
        << "the folder box has the focus at start";
    pickFolder(folderWindow.diredtPasta);
    focusOn(folderWindow.diredtPasta);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), folderWindow.AdvSmoothButton1);
    press(Qt::Key_Return);
    EXPECT_FALSE(folderWindow.isVisible());
    EXPECT_EQ(QDir(PrincipalTestAccess::endereco(window)).canonicalPath(),
              QDir(folder.path()).canonicalPath());
}

// A session by keys alone: the folder typed and imported, the grid filtered in its filter row, the gap
// window opened and left, the report previewed and closed with Esc.
TEST_F(KeyboardSession, ASessionWithoutTheMouse) {
    importByKeys(Qt::Key_Return);
    EXPECT_EQ(window.edtSoma->text(), u"R$ 30,00"_s);

    const auto tabTo = [&](QWidget* target) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), target);
    };
    QLineEdit* numeroFilter =
        window.cxGrid1->filterHeader().filterEditor(static_cast<int>(app::Column::Numero));
    tabTo(numeroFilter);
    QTest::keyClicks(numeroFilter, u"4"_s);
    ASSERT_EQ(window.cxGrid1->model()->rowCount(), 1);
    EXPECT_EQ(window.cxGrid1->model()->index(0, static_cast<int>(app::Column::Numero)).data().toString(),
              u"4"_s);
    press(Qt::Key_Backspace);
    EXPECT_EQ(window.cxGrid1->model()->rowCount(), 3);

    tabTo(window.btnVerif);
    withModal([&] { press(Qt::Key_Return); },
              [&](QWidget& modal) {
                  auto* gap = qobject_cast<TfrmQuebra*>(&modal);
                  ASSERT_NE(gap, nullptr);
                  EXPECT_EQ(gap->memQuebra->toPlainText(), u"3"_s);
                  press(Qt::Key_Escape);
                  EXPECT_FALSE(gap->isVisible());
              });

    focusOn(window.btnVerif);
    tabTo(window.btn1);
    withModal([&] { press(Qt::Key_Return); },
              [&](QWidget& modal) {
                  EXPECT_EQ(modal.metaObject()->className(), std::string("report::ReportPreview"));
                  press(Qt::Key_Escape);
                  EXPECT_FALSE(modal.isVisible());
              });
    EXPECT_TRUE(window.tblNotasXML.Active());
    EXPECT_EQ(window.tblNotasXML.RecordCount(), 3);
}
