#pragma once
// A modal browser of the sample documents: animated preview icons, a large preview
// and the selected sample's description; Open opens the sample as an untitled copy.
#include "panels/SamplePanel.h"
#include "panels/ZwSlottedDialog.h"

#include <memory>
#include <string>
#include <vector>

class DocumentOpener;

namespace Ui {
class SampleDialog;
}

class SampleDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    SampleDialog(DocumentOpener& opener, QWidget* parent = nullptr);
    ~SampleDialog() override;

    void addSample(const std::string& path);
    // Steps the preview animations by dt seconds.
    void update(float dt);
    const std::vector<SamplePanel>& panels() const { return mPanels; }

    std::unique_ptr<Ui::SampleDialog> ui;

public slots:
    void accept() override;
    void sampleSelectionChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void sampleFileDoubleClicked(QTableWidgetItem* item);
    void updateBigPreview();

private:
    SamplePanel* selectedPanel();
    // Opens the selected sample when the open document may be given up; false when it may not.
    bool openSelected();

    DocumentOpener& mOpener;
    std::vector<SamplePanel> mPanels;
    QTableWidgetItem* mSelected = nullptr;
};
