#pragma once
// The application style: the platform's style without focus rectangles, with
// sliders that jump to a click, plain combo-box lists and the program's own tree
// branch and drop indicators.
#include <QProxyStyle>

class Settings;

class SliderStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The tool-button popup delay comes from the default setting "ToolButtonPopupDelay".
    explicit SliderStyle(QStyle* base = nullptr);
    SliderStyle(QStyle* base, Settings& settings);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    void drawBranch(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawDropIndicator(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    int mPopupDelay = 400; // milliseconds
};
