#pragma once
// The gap window: the invoice numbers missing between the smallest and the largest imported one.
#include "rtl/RtlString.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TfrmPrincipal;

class TfrmQuebra : public QDialog {
    Q_OBJECT
public:
    // The list shows at most this many missing numbers, then one line with how many more are missing.
    static constexpr int64_t kMaxListed = 100000;

    TfrmQuebra(TfrmPrincipal& principal, QWidget* parent = nullptr);

    void FormShow();
    void AdvSmoothButton1Click();
    void SairExecute();

    // Ascending and stable, in place over A[0..highIndex]; nothing to do for highIndex 0 or less.
    static void insertionSort(std::vector<int32_t>& A, int32_t highIndex);
    // The lines of the list for an ascending array: each missing number once, bounded as above.
    static QString missingNumbers(const std::vector<int32_t>& sorted);

    QWidget* AdvSmoothExpanderPanel1;
    QLabel* lblQuebra;
    QPlainTextEdit* memQuebra;
    QPushButton* AdvSmoothButton1;
    QAction* Sair;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmPrincipal& principal_;
    std::vector<int32_t> vetor;
};
