/*
 * Shows names in a list dialog, lets the user remove entries, and turns what remains into file
 * deletions. Each entry carries its original index, so the survivors can be matched to the
 * caller's files however the list was reordered. No file is touched until the dialog is accepted.
 */
#include "panels/DeleteOTron.h"

#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilFiles.h"
#include "ui_DeleteOTron.h"

#include <QFile>
#include <QKeyEvent>

#include <algorithm>

DeleteOTron::DeleteOTron(QWidget* parent)
    : ZwSlottedDialog(parent)
    , ui(new Ui::DeleteOTron)
{
    ui->setupUi(this);
    connect(ui->mTrashButton, &QToolButton::clicked, this, &DeleteOTron::buttonHit);
    ui->mTrashButton->fixIconColors();
}

DeleteOTron::~DeleteOTron() = default;

void DeleteOTron::setList(const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(names[i]));
        // The index identifies the entry, not its text: manageFiles strips the extensions, so two
        // files may show the same name.
        item->setData(Qt::UserRole, int(i));
        ui->mItemList->addItem(item);
    }
}

std::vector<int> DeleteOTron::getList() const
{
    std::vector<int> indices;
    for (int row = 0; row < ui->mItemList->count(); ++row)
        indices.push_back(ui->mItemList->item(row)->data(Qt::UserRole).toInt());
    return indices;
}

bool DeleteOTron::manageFiles(QWidget* parent, const std::string& folder, const std::vector<std::string>& files,
                              const char* what)
{
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(Util::changeExtension(file, ""));
    DeleteOTron dialog(parent);
    dialog.setList(names);
    if (Util::runModal(dialog) != QDialog::Accepted)
        return false;
    // With three files and the middle entry removed, kept holds 0 and 2, so only files[1] is
    // deleted.
    const std::vector<int> kept = dialog.getList();
    for (int i = 0; i < int(files.size()); ++i) {
        if (std::find(kept.begin(), kept.end(), i) != kept.end())
            continue;
        Loggin::instance()(LOG_ECHO, "Removing %s %s\n", what, files[size_t(i)].c_str());
        // The two strings are joined as they stand, so folder must end with a separator.
        QFile::remove(QString::fromStdString(folder + files[size_t(i)]));
    }
    return true;
}

void DeleteOTron::buttonHit() { removeCurrentItem(); }

void DeleteOTron::removeCurrentItem()
{
    QListWidget* list = ui->mItemList;
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    if (!list->selectedItems().isEmpty() && list->currentRow() >= 0)
        delete list->takeItem(list->currentRow());
}

void DeleteOTron::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        removeCurrentItem();
    ZwSlottedDialog::keyPressEvent(event);
}
