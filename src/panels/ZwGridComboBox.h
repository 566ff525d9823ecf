#pragma once
// A combo box whose pop-up is a grid of icons. Grid row 0 is a one-pixel empty row,
// item n sits at row 1 + n / columns, column n % columns, and the last row has
// height 0. The combo's index is a grid row: listeners ask getGridSelection().
#include <QComboBox>
#include <QTableWidget>

// The grid: a right click asks for the owner's context menu instead of selecting.
class ZwGCBTableWidget : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ZwGridComboBox : public QComboBox {
public:
    explicit ZwGridComboBox(QWidget* parent = nullptr);

    void setColumnCount(int columns);
    // False, adding nothing, when the image cannot be loaded.
    bool addItemToGrid(const QString& name, const QString& imagePath, bool recolour);
    void addItemToGrid(const QString& name, const QIcon& icon);
    // The item index of the grid's current cell; -1 for none.
    int getGridSelection() const;
    QIcon getIconForItem(int n) const;
    void clearGrid();
    void adjustSize();
    void showPopup() override;
    void hidePopup() override;

    ZwGCBTableWidget* mGrid = nullptr;
    int mColumns = 4;
    int mIconWidth = 64;
    int mIconHeight = 64;
    bool mKeepOpen = false; // while set the pop-up stays open
    int mCount = 0;
    int mPadding = 6;

private:
    // The item the last change notice was for: the combo box notices only row changes.
    int mNotifiedItem = -1;
};
