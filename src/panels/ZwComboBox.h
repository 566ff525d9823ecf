#pragma once
// A combo box whose pop-up list is named "ModeListMenu" for the style sheets and
// re-styled on its first show.
#include <QComboBox>

class ZwComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override;

    int mMinListWidth = 0; // when not 0, the pop-up's minimum width
};
