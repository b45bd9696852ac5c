/*
 * Installs the two dialog hooks the portfolio windows call. Each lambda shows a modal dialog set
 * up for the transfer kind and converts its settings only when it is accepted. A cancel returns
 * false and leaves *settings untouched.
 */
#include "portfolio/PortfolioTransferUi.h"

#include "frame/ModalUi.h"
#include "portfolio/TransListFrm.h"
#include "transfer/ExportFrm.h"
#include "transfer/ImportFrm.h"
#include "portfolio/PortfolioSettings.h"

void InstallPortfolioTransferDialogs()
{
    SetPortfolioImportDialog([](QWidget *owner, TTransferKind kind, TTransferImportSettings *settings) {
        TImportForm dialog(owner);
        dialog.setKind(PortfolioImportKind(kind));
        if (ExecModal(&dialog) != QDialog::Accepted)
            return false;
        *settings = PortfolioImportSettings(kind, dialog.settings());
        return true;
    });
    SetPortfolioExportDialog([](QWidget *owner, TTransferKind kind, TTransferExportSettings *settings) {
        TExportForm dialog(owner);
        dialog.setWindowTitle(PortfolioExportCaption(kind));
        dialog.setAvailableFields(ExportFieldNames(kind));
        dialog.setDatesEnabled(true);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return false;
        *settings = PortfolioExportSettings(dialog.settings());
        return true;
    });
}
