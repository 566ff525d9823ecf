#pragma once
// What edited style sheets are applied to: the main window's three parts of the
// interface style (the platform sheet, the colour scheme or skin, the main sheet).
#include <string>

class StyleSheetTarget {
public:
    virtual ~StyleSheetTarget() = default;
    virtual void setPlatformStylesheet(const std::string& qss) = 0;
    virtual void setColorStylesheet(const std::string& qss) = 0;
    virtual void setMainStylesheet(const std::string& qss) = 0;
};
