#pragma once
// Interface icons tinted with the interface's highlight colour: the tint itself,
// the folder of tinted copies, and style sheets pointed at those copies. Every
// failure falls back to the untinted icon. GUI thread only.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"

#include <string>
#include <vector>

class QWidget;

namespace Util {

// The highlight colour, set by the main window when it builds its style sheet.
// Until it is set icons are used as they are.
void setUIHighlightColor(const QMath::Vec4& colour);
bool hasUIHighlightColor();
QMath::Vec4 getUIHighlightColor();

// A copy in the colour's hue: each pixel's saturation is scaled by the colour's,
// its value pulled towards the colour's as far as that saturation goes; alpha is
// kept, and greys stay as they are. An image without pixels comes back unchanged.
ImageData recolorIcon(ImageData image, QMath::Vec4 colour);
ImageData recolorIconWithUIHighlight(ImageData image);
// Loads, tints and saves one icon as PNG; false when the icon cannot be read or
// the copy cannot be written.
bool recolorIcon(QMath::Vec4 colour, std::string sourcePath, std::string targetPath);
enum class IconTint { Written, Unreadable, WriteFailed };
IconTint tintIconFile(const QMath::Vec4& colour, const std::string& sourcePath, const std::string& targetPath);

// The path to show for the icon: its tinted copy when one can be made, else the
// icon itself.
std::string recoloredIcon(std::string iconPath);
// The folder of tinted copies, ending in "/"; empty when it cannot be written.
std::string getColoredIconsDirectory();
// The folder for temporary files: the log folder.
std::string tempDirectory();
// Points the widget's style sheet at the tinted copies of the icons that exist,
// setting the sheet (which restyles the widget) once for them all.
void recolorIconsInStylesheet(QWidget* widget, const std::vector<std::string>& iconPaths);

} // namespace Util
