#pragma once
// The grid of swatches in the palette window: ten columns whose cell (column, row)
// shows the document palette's entry there. A click picks a swatch as the painting
// colour or adds the painting colour to an empty cell, a double click edits a swatch
// through the shared colour picker, a drag moves or copies a swatch or fills a
// gradient between two, and palette files or images dropped on it are imported.
#include "foundation/QMath.h"

#include <QTableWidget>

class ColorPickerHost;
class PaletteWindow;

class PaletteTable : public QTableWidget {
    Q_OBJECT
public:
    explicit PaletteTable(QWidget* parent);

    // The shared picker and the page whose image import takes dropped pictures;
    // connects this table to the picker's signals.
    void attach(ColorPickerHost& pickers, PaletteWindow* window);
    // This table is the picker's client and the picker is shown.
    bool currentlySettingColor() const;
    // Column and row of the cell at the widget point, (-1, -1) outside the cells.
    QMath::IVec2 getCellAtPos(int x, int y) const;

    QMath::Vec4 mSavedColor;
    QMath::IVec2 mEditCell;
    QMath::IVec2 mDragStartCell;
    QMath::IVec2 mHoverCell;

public slots:
    void cellWasClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void colorChanged(const QColor& color);
    void cancelColor();
    void acceptColor();
    void setColor(QMath::Vec3 color);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTableWidgetItem*> items) const override;

private:
    bool isClient() const;
    // Adds the painting colour at the cell as one undo state.
    void addPaintingColorAt(QMath::IVec2 cell);
    void dropFile(QDropEvent* event);

    ColorPickerHost* mPickers = nullptr;
    PaletteWindow* mWindow = nullptr;
};
