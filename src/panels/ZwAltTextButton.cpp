/*
 * Draws the button as usual and, while optionDown holds, paints the status tip near the bottom
 * left over a soft shadow.
 */
#include "panels/ZwAltTextButton.h"

#include "document/Favels.h"

#include <QPainter>

void ZwAltTextButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!FavelApp::instance().optionDown())
        return;
    QPainter painter(this);
    const int h = mTextOffset + height();
    // A soft shadow at the bottom left.
    painter.setOpacity(0.15);
    // Five nested rectangles, each one pixel further in, overlap into a soft edge: the outermost
    // ring gets opacity 0.15, the middle about 0.56 (1 - 0.85^5).
    for (int k = 0; k < 5; ++k)
        painter.fillRect(QRect(QPoint(k - 5, h - 17 + k), QPoint(12 - k, h - k)), QColor(50, 50, 50));
    const QColor text = palette().color(QPalette::Text);
    painter.setOpacity(text.alphaF());
    QFont font = painter.font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 1.0);
    painter.setFont(larger);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(2, h - 4, statusTip());
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(2, h - 4, statusTip());
}
