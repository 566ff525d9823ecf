#pragma once
// The interface's one style sheet, set on the main window: the main sheet, the platform
// sheet and the chosen colour scheme, combined in that order, their "#define" lines
// taken out and substituted, then the picture buttons' rules; two of the colours they
// name (the canvas mask, the accent) are handed on to what draws with them.
#include "foundation/QMath.h"
#include "panels/StyleSheetTarget.h"

#include <functional>
#include <string>

class QWidget;
class StyleSheetEditor;

class StyleSheets : public StyleSheetTarget {
public:
    // The colours the sheet sets, the application's canvas mask and the window's highlight.
    struct Colours {
        QMath::Vec4& canvasMask;
        QMath::Vec4& highlight;
    };

    // The sheets are read below `root` ("" for the working directory, else ending in a
    // slash); the named-colour table is the editor's; redraw asks for a new frame.
    StyleSheets(QWidget& window, StyleSheetEditor& editor, Colours colours, std::function<void()> redraw,
                std::string root = "");
    ~StyleSheets() override;
    StyleSheets(const StyleSheets&) = delete;
    StyleSheets& operator=(const StyleSheets&) = delete;

    // Reads the three sheets (the colour scheme from colorSchemePath, else the
    // standard one) and applies them; the colour page, when given, gets its own sheet.
    void reload(const std::string& colorSchemePath, QWidget* colorPage);
    // Each stores its part and applies the three.
    void setMainStylesheet(const std::string& qss) override;
    void setPlatformStylesheet(const std::string& qss) override;
    void setColorStylesheet(const std::string& qss) override;
    void setStyleSheetFromComponents();

    // The colour the last combined sheet defined (any case), or (-1, -1, -1, -1).
    QMath::Vec4 getDefinedColor(const std::string& name) const;
    QMath::Vec4 getHighlightColor() const { return mColours.highlight; }

    std::string standardSchemePath() const { return mRoot + "Resources/stylesheets/colors/Standard.qss"; }

private:
    QWidget& mWindow;
    StyleSheetEditor& mEditor;
    Colours mColours;
    std::function<void()> mRedraw;
    std::string mRoot;
    std::string mMainStylesheet, mPlatformStylesheet, mColorStylesheet;
};
