/*
 * A folder-choosing dialog. The constructor fills a combo box with the roots of the ready mounted
 * volumes and shows a folders-only QFileSystemModel in a tree that keeps only the name column. It
 * then opens on the volume holding the start folder, with that folder selected. Choosing another
 * volume in the combo re-roots the tree through setRoot. Once the dialog closes, selectedFolder
 * gives the tree's current folder, or the combo's volume when no row is current.
 */
#include "app/DirectoryListFrm.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TDirectoryForm::TDirectoryForm(const QString &purpose, const QString &startFolder, QWidget *parent)
    : QDialog(parent), m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("DirectoryForm"));
    setWindowTitle(QStringLiteral("Browse For Folder"));
    resize(382, 321);

    auto *label = new QLabel(QStringLiteral("Select A Folder For:"), this);
    PurposeLabel = new QLabel(purpose, this);
    PurposeLabel->setObjectName(QStringLiteral("PurposeLabel"));
    QFont bold = PurposeLabel->font();
    bold.setBold(true);
    PurposeLabel->setFont(bold);

    // The drive list becomes the list of mounted volumes (the root alone
    // where none can be listed).
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    // The file-system root is always offered, even when no volume reports it, so the list is never
    // empty and the start-folder search below always has a fallback.
    if (!roots.contains(QDir::rootPath()))
        roots.prepend(QDir::rootPath());
    // Sorted as text, so with roots "/" and "/mnt/data" the root comes first.
    std::sort(roots.begin(), roots.end());
    DriveComboBox1->addItems(roots);

    // Files are filtered out, so only folders can be picked; QDir::Drives keeps drive entries at
    // the top level on platforms that have them.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(m_model);
    // Column 0 is the name; the other columns of the model are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();

    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(PurposeLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(DriveComboBox1);
    main->addWidget(DirectoryListBox1, 1);
    main->addLayout(buttons);

    connect(DriveComboBox1, &QComboBox::currentTextChanged, this, &TDirectoryForm::setRoot);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The volume holding the start folder, then the folder itself.
    QString volume = QDir::rootPath();
    // The longest root that prefixes the start folder wins. With roots "/" and "/mnt/data", a
    // start folder "/mnt/data/x" matches both and picks "/mnt/data".
    for (const QString &root : roots)
        if (startFolder.startsWith(root) && root.size() > volume.size())
            volume = root;
    DriveComboBox1->setCurrentText(volume);
    // When the chosen volume is already the current item, no change signal fires, so setRoot is
    // also called directly.
    setRoot(volume);
    selectFolder(startFolder);
}

void TDirectoryForm::setRoot(const QString &root)
{
    // For the file-system root, the tree is rooted at the model's invisible top (the index of an
    // empty path), so the root entry or the drives appear as top rows. Any other volume becomes
    // the tree's root itself.
    DirectoryListBox1->setRootIndex(
        m_model->index(QDir(root).absolutePath() == QDir::rootPath() ? QString() : root));
    DirectoryListBox1->setCurrentIndex(m_model->index(root));
}

void TDirectoryForm::selectFolder(const QString &folder)
{
    const QModelIndex index = m_model->index(folder);
    // A path the model has no index for leaves the selection that setRoot made.
    if (!index.isValid())
        return;
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

QString TDirectoryForm::selectedFolder() const
{
    const QModelIndex index = DirectoryListBox1->currentIndex();
    // With no current row, the volume chosen in the combo is the answer.
    return index.isValid() ? m_model->filePath(index) : DriveComboBox1->currentText();
}
