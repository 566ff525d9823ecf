#include "panels/DeleteOTron.h"

#include "ui_DeleteOTron.h"

#include <QKeyEvent>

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

void DeleteOTron::buttonHit() { removeCurrentItem(); }

void DeleteOTron::removeCurrentItem()
{
    QListWidget* list = ui->mItemList;
    if (!list->selectedItems().isEmpty() && list->currentRow() >= 0)
        delete list->takeItem(list->currentRow());
}

void DeleteOTron::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        removeCurrentItem();
    ZwSlottedDialog::keyPressEvent(event);
}
