#pragma once
// The layer picker: a floating "Layers" panel listing every cel with its thumbnail,
// last cel on top, to reorder cels by dragging, merge one down or delete it.
#include <QDockWidget>

#include <memory>

class QAction;
class QListWidgetItem;
class QMenu;
class Ui_LayerPicker;

// The height every picker row reports.
extern int gRowHeight;

class LayerPicker : public QDockWidget {
    Q_OBJECT
public:
    explicit LayerPicker(QWidget* parent);
    ~LayerPicker() override;

    // Rebuilds the rows from the document.
    void updateUI();
    // The thumbnail of cel i; -1 every cel.
    void updateIconForCel(int i);
    void update(float) {}
    void setAnimationMode(bool) {}

    std::unique_ptr<Ui_LayerPicker> ui;
    QMenu* mActionMenu = nullptr;
    QMenu* mTimelineLayerMenu = nullptr;
    bool mUpdating = false;
    bool mAnimationMode = false;

public slots:
    void rowChanged(int row);
    void orderChanged();
    void showActionMenu(const QPoint& at);
    void actionMenu(QAction* action);
    void deleteCurrentCel();
    void sliderReleased();
    void internalSetAnimationMode(bool b, bool force);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The cel a row shows: n - 1 - row of n cels.
    static int celOfRow(int row);
    void fillRow(int row);
    void rebuildTimelineLayerMenu();
};
