#pragma once
// The "Update Prices" dialog: which price import definition to run over the
// watch list, and whether the watch run follows. The run itself is core
// (transfer/UpdatePrices.h); the dialog shows its progress window with a
// Cancel button and its closing box.

#include "transfer/ImportDefinition.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TUpdatePricesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdatePricesForm(QWidget *parent = nullptr);

    QLineEdit *DefinitionFile = nullptr;
    QPushButton *GetFileBtn = nullptr;
    QCheckBox *RunWatch = nullptr;
    QPushButton *UpdateBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

public slots:
    void GetFileBtnClick();
    void UpdateBtnClick();

public:
    // The definition as Update found it usable: what the run goes by.
    const TImportSettings &settings() const { return m_settings; }

private:
    TImportSettings m_settings;
};

// Opens the dialog and, after Update, runs the update, offers the error log
// and starts the watch run when its box was ticked.
void ShowUpdatePrices(QWidget *owner);
