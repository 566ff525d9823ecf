#pragma once
// The "Info" page: lines about the document and the program (zoom, colours under
// the cursor, cursor position, selection, colour and cel counts, draw time, GPU and
// undo memory). A menu behind the settings button picks the lines, each kept in a
// preference; the page is 16 pixels per line plus 3 high.
#include "panels/FFGItem.h"

#include <memory>

class QMenu;

namespace Ui {
class InfoTab;
} // namespace Ui

class InfoTab : public FFGItem {
    Q_OBJECT
public:
    explicit InfoTab(QWidget* parent);
    ~InfoTab() override;

    // Refreshes the text and the height while the page is visible.
    void updateUI() override;
    // The lines the preferences choose; lines counts them.
    QString infoText(int& lines) const;
    QMenu* optionsMenu() const { return mMenu; }

public slots:
    void showActionMenu(const QPoint& at) override;
    void menuAction(QAction* action) override;

private:
    void fitHeight(int lines);

    std::unique_ptr<Ui::InfoTab> ui;
    QMenu* mMenu = nullptr;
};
