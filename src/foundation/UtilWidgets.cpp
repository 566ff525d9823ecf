#include "foundation/UtilWidgets.h"

#include "foundation/DontWheelMe.h"
#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilStrings.h"
#include "io/ImageCodec.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace Util {
namespace {

int toChannel(float c) { return int(std::clamp(c, 0.0f, 1.0f) * 255.0f); }

// The scroll areas' own parts, which must go on scrolling with the wheel.
bool keepsTheWheel(const QWidget& widget)
{
    const QString name = widget.objectName();
    const char* type = widget.metaObject()->className();
    return name == "qt_scrollarea_viewport" || name == "qt_scrollarea_hcontainer" ||
           name == "qt_scrollarea_vcontainer" || qstrcmp(type, "QComboBoxPrivateContainer") == 0 ||
           qstrcmp(type, "QScrollBar") == 0;
}

// Screen edges with right and bottom the last pixel column and row.
bool showsEnough(const QRect& screen, const QRect& window, int threshold)
{
    return window.y() + threshold <= screen.bottom() + 1 && window.y() >= screen.top() &&
           window.x() + window.width() - screen.left() >= threshold && screen.right() + 1 - window.x() >= threshold;
}

QPoint ontoScreen(const QRect& screen, const QRect& window, int threshold)
{
    int x = window.x(), y = window.y();
    if (x + threshold > screen.right() + 1)
        x = screen.right() + 1 - window.width();
    if (x + window.width() - threshold < screen.left())
        x = screen.left();
    if (y > screen.bottom() + 1 - threshold)
        y = screen.bottom() + 1 - window.height();
    if (y < screen.top())
        y = screen.top();
    return QPoint(x, y);
}

} // namespace

void setWidgetBG(QWidget* widget, QMath::Vec4 colour)
{
    ScopedBlock block("setWidgetBG");
    if (!widget)
        return;
    const int text = colour.x + 2 * colour.y + colour.z > 2 ? 0 : 255;
    const std::string sheet =
        swf("QWidget#%s{background-color: rgb(%i, %i, %i);\n color:  rgb(%i, %i, %i)}",
            widget->objectName().toLocal8Bit().constData(), toChannel(colour.x), toChannel(colour.y),
            toChannel(colour.z), text, text, text);
    const QString qsheet = QString::fromStdString(sheet);
    if (widget->styleSheet() != qsheet)
        widget->setStyleSheet(qsheet);
}

void setWidgetBG(QLabel* label, const unsigned char* rgba, int width, int height)
{
    if (!label || !rgba || !ImageCodec::sizeAllowed(width, height))
        return;
    label->setPixmap(QPixmap::fromImage(ImageCodec::wrapRGBA(rgba, width, height).copy()));
}

void dewheelWidgetContents(QWidget* widget)
{
    if (!widget)
        return;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (keepsTheWheel(*child))
            continue;
        child->installEventFilter(new DontWheelMe(child));
        child->setFocusPolicy(Qt::StrongFocus);
    }
}

void toggleFullScreen()
{
    QWidget* window = mainWindow();
    if (!window)
        return;
    std::printf("ToggleFullScreen:  full:  %i.  maximized:  %i\n", int(window->isFullScreen()),
                int(window->isMaximized()));
    setFullScreen(!window->isFullScreen());
}

void setFullScreen(bool on)
{
    QWidget* window = mainWindow();
    if (!window)
        return;
    if (on)
        window->showFullScreen();
    else
        window->showNormal();
}

void makeSureWindowIsVisible(QWidget* window)
{
    if (!window || !QGuiApplication::primaryScreen())
        return;
    int threshold = 50;
    Settings::instance().getValue("OffscreenWindowThreshold", threshold);
    const QRect frame(window->pos(), window->size());
    for (const QScreen* screen : QGuiApplication::screens())
        if (showsEnough(screen->geometry(), frame, threshold))
            return;
    const QPoint moved = ontoScreen(QGuiApplication::primaryScreen()->geometry(), frame, threshold);
    window->move(moved);
    std::printf("Moving %s to %i, %i\n", window->objectName().toLocal8Bit().constData(), moved.x(), moved.y());
}

QMath::IVec2 getGlobalWidgetPos(const QWidget* widget)
{
    QMath::IVec2 position;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        position += QMath::IVec2(w->x(), w->y());
    return position;
}

QMath::Vec4 getScreenSize(bool allScreens)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    int width = 0, height = 0;
    for (int i = 0; i < screens.size() && (allScreens || i == 0); ++i) {
        const QRect area = screens[i]->geometry();
        width = std::max(width, area.right() + 1);
        height = std::max(height, area.bottom() + 1);
    }
    return QMath::Vec4(float(width), float(height), 0.0f, 0.0f);
}

ImageData getScreenCap()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return ImageData();
    const float start = Loggin::getCurrentTime();
    const ImageData capture = ImageCodec::fromQImage(screen->grabWindow(0).toImage());
    std::printf("cap took %.2f ms\n", (Loggin::getCurrentTime() - start) * 1000.0f);
    return capture;
}

QMath::Vec4 fitRectangleAroundImage(QMath::Vec4 rect, float aspect)
{
    const float x = rect.x, y = rect.y, w = rect.z, h = rect.w;
    if (!(aspect > 0.0f) || !(w > 0.0f) || !(h > 0.0f))
        return rect;
    if (aspect > w / h)
        return QMath::Vec4(x - (aspect * h - w) / 2, y, aspect * h, h);
    return QMath::Vec4(x, y + (w / aspect - h) / 2, w, w / aspect);
}

} // namespace Util
