#pragma once
// The New File window: document templates, sample documents and recently saved
// documents, each with a preview; it creates a document from the chosen template or
// opens the chosen document.
#include "panels/SamplePanel.h"
#include "panels/ZwSlottedDialog.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DocumentOpener;
class QListWidgetItem;

namespace Ui {
class NewFileDialog;
}

class NewFileDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    enum List { kTemplates = 0, kSamples = 1 };
    // The built-in templates, in the order the table shows them.
    static const std::vector<std::string>& builtInTemplates();

    NewFileDialog(DocumentOpener& opener, QWidget* parent = nullptr);
    ~NewFileDialog() override;

    void setCanCancel(bool canCancel);
    // Advances the shown list's animations by dt seconds.
    void update(float dt);
    // Whether the dialog ended by opening a recent or another file (not a new document).
    bool openedFile() const { return mOpenedFile; }
    // Whether a cancelled "Open Other..." asks for the dialog to be shown again.
    bool wantsReopen() const { return mReopen; }
    const std::vector<SamplePanel>& panels(List list) const { return mPanels[list]; }
    // The template a Random choice takes now: never the Random entry itself.
    const SamplePanel& randomTemplate() const;

    std::unique_ptr<Ui::NewFileDialog> ui;

public slots:
    void accept() override;
    void sampleSelectionChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void sampleFileDoubleClicked();
    // A change of the recent-files selection, or the "Open Other..." button.
    void buttonHit() override;
    // The tab bar's row.
    void valueChanged(const int& row) override;
    void toggleSampleMode();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addSample(const std::string& path, List list);
    void loadSamples();
    // The tab strip's two tabs share its width, so that neither is scrolled out of view.
    void fitTabs();
    void repopulateTable();
    void refreshRecents();
    void updateBigPreview();
    void openOther();
    SamplePanel* panelOf(QTableWidgetItem* item);
    std::vector<SamplePanel>& shownPanels() { return mPanels[mShowingSamples ? kSamples : kTemplates]; }

    DocumentOpener& mOpener;
    std::array<std::vector<SamplePanel>, 2> mPanels;
    QTableWidgetItem* mSelectedSample = nullptr;
    QListWidgetItem* mSelectedRecent = nullptr;
    std::map<std::string, ImageData> mPreviewCache;
    bool mOpenedFile = false;
    bool mShowingSamples = false;
    bool mReopen = false;
    bool mSamplesLoaded = false;
};
