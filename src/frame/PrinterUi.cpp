#include "frame/PrinterUi.h"

#include "frame/ModalUi.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

QPrinter *AppPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return &printer;
}

bool PrinterSetup(QWidget *parent)
{
    QPrintDialog dialog(AppPrinter(), parent);
    // Setup only chooses the printer and its pages; what to print is asked
    // when a report is printed. Accepting prints nothing, so the confirming
    // button must not promise to.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return ExecModal(&dialog) == QDialog::Accepted;
}
