#pragma once
// The "Manage Items" dialog: the user deletes and reorders named entries of a list;
// the caller reads back which of the entries it passed survive, in their new order.
#include "panels/ZwSlottedDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class DeleteOTron;
}

class DeleteOTron : public ZwSlottedDialog {
    Q_OBJECT
public:
    explicit DeleteOTron(QWidget* parent = nullptr);
    ~DeleteOTron() override;

    void setList(const std::vector<std::string>& names);
    // The indices (into the names given to setList) of the entries still listed, top first.
    std::vector<int> getList() const;
    // Lets the user delete some of a folder's files, listed by name without their
    // extension; what names them in the log. False when the dialog was cancelled.
    static bool manageFiles(QWidget* parent, const std::string& folder, const std::vector<std::string>& files,
                            const char* what);

    std::unique_ptr<Ui::DeleteOTron> ui;

public slots:
    // The trash button: removes the current entry.
    void buttonHit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void removeCurrentItem();
};
