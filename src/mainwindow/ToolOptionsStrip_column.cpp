// The tool column's buttons choose their tools; a second click of the Zoom button
// within 0.4 s zooms to the frame and goes back to the tool before.
#include "mainwindow/ToolOptionsStrip.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "panels/ToolGroupButton.h"
#include "ui_MainWindow.h"
#include "ui_ZoomToolWidget.h"

// Goes by which buttons are checked, not by which was clicked; from matters only for the Zoom
// double click, the color swap and the final check.
void ToolOptionsStrip::changeTool(QObject* from)
{
    Ui_MainWindow& f = mForm;
    const auto choose = [this](int tool) { mApp.setTool(FavelApp::ClickMode(tool)); };
    if (f.mPaintButton->isChecked())
        choose(FavelApp::PAINT);
    if (f.mLayerTransformButton->isChecked())
        choose(FavelApp::LAYER_TRANSFORM);
    for (ToolGroupButton* group : {f.mLineButton, f.mFillButton, f.mSelectButton})
        if (group->isChecked())
            group->activate();
    if (f.mEraseButton->isChecked())
        choose(FavelApp::ERASE);
    if (f.mGridPaintButton->isChecked())
        choose(FavelApp::GRID_PAINT);
    if (f.mPanButton->isChecked())
        choose(FavelApp::PAN);
    if (f.mZoomButton->isChecked()) {
        // Saved before it is overwritten. Clicks at 5.0 and 5.3 differ by 0.3 and count as a
        // double click; the starting value of -1 keeps a first click at 0.2 from doing so, as the
        // difference is 1.2.
        const float previousClick = mLastZoomClick;
        if (from == f.mZoomButton) {
            mLastZoomClick = Loggin::getCurrentTime();
            if (mLastZoomClick - previousClick < 0.4f) {
                mApp.zoomTo(FavelApp::ZOOM_EXPORT_AREA);
                choose(mApp.getPreviousTool());
                // Leaving here skips the last step, which would check the Zoom button again.
                return;
            }
        }
        const bool in = mZoom->mInButton->isChecked();
        choose(in ? FavelApp::ZOOM_IN : FavelApp::ZOOM_OUT);
        mZoom->mOutButton->setChecked(!in);
    }
    if (f.mColorDropButton->isChecked())
        choose(FavelApp::COLOR_DROP);
    if (from == f.mSwapButton)
        mApp.swapColors();
    if (f.mFreeTransformButton->isChecked()) {
        // Either kind of selection is enough. Without one the button is unchecked, and the return
        // keeps the last step from checking it again.
        if (!PixelBrush::hasPixelSelection() && !mApp.hasFavelSelection()) {
            mApp.showWarning("Please make a selection to use the Free Transform tool.");
            f.mFreeTransformButton->setChecked(false);
            return;
        }
        choose(FavelApp::FREE_TRANSFORM);
    }
    // Restores the check when a click on an already checked button has toggled it off. A null or
    // non-button sender is skipped.
    if (auto* button = qobject_cast<QAbstractButton*>(from))
        button->setChecked(true);
}
