/*
 * Clears buffers, decides whether float targets are used, and looks for NaN values in
 * framebuffers. checkForNaN() reads the textures back and samples them; exportFBO() uses it to
 * mark the caption of the image it writes, and nancerCheck() joins the two, exporting only when a
 * NaN turns up. A GL context must be current.
 */
#include "render/UtilFBO.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "render/GLDiagnostics.h"
#include "render/TykFBO.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Util {

void clearBuffer(QMath::Vec4 colour, bool force)
{
    if (colour.w == 0.0f && (force || Prefs::instance().HighSierraMode)) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool floatTextureSupported()
{
    // The setting is looked up on the first call and kept in these statics, so a later change has
    // no effect while the process runs.
    static bool read = false;
    static bool present = false;
    static bool allowed = true;
    Util::initGLExtensions();
    if (!read) {
        read = true;
        present = Settings::instance().getValue("allowFloatTextures", allowed);
    }
    return GLEW_ARB_texture_float && (!present || allowed);
}

bool checkForNaN(TykFBO* fbo, int stride)
{
    if (!fbo)
        return false;
    const int step = std::max(stride, 1);
    for (int i = 0; i < fbo->mNumTextures; ++i) {
        BinaryData data = fbo->toFloatData(i);
        const int count = data.valid ? data.size / int(sizeof(float)) : 0;
        // With four floats to a pixel, a stride of 13 visits floats 0, 13, 26 and 39, which are
        // channels 0, 1, 2 and 3; a stride of 4 would see one channel only.
        for (int k = 0; k < count; k += step) {
            float value;
            std::memcpy(&value, data.data + std::size_t(k) * sizeof(float), sizeof value);
            if (std::isnan(value))
                return true;
        }
    }
    return false;
}

bool exportFBO(TykFBO* fbo, const std::string& path, const std::string& label)
{
    ScopedBlock block("exportFBO");
    QDir().mkpath(Util::toQPath(Util::getDirectoryForFile(path)));
    if (!fbo)
        return false;
    std::printf("Checking FBO for NaNcer\n");
    std::string text = label;
    if (checkForNaN(fbo, 13)) {
        FavelApp::instance().showWarning("NaN detected while exporting render path");
        text += "  (Nan detected)";
    }
    const int width = fbo->mWidth, height = fbo->mHeight, count = fbo->mNumTextures;
    // The 64-bit product keeps large sizes from overflowing before they are compared with the
    // limit.
    if (width < 1 || height < 1 || int64_t(width) * count * height > ImageData::kMaxPixels)
        return false;
    QImage picture(width * count, height, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    for (int i = 0; i < count; ++i) {
        ImageData part = fbo->toData(i);
        if (!part.valid)
            continue;
        // GL rows run bottom up; the picture's run top down.
        for (int y = 0; y < height; ++y) {
            uchar* row = picture.scanLine(height - 1 - y) + std::size_t(i) * width * 4;
            std::memcpy(row, part.pixels + std::size_t(y) * width * 4, std::size_t(width) * 4);
            if (i > 0) {
                // Bit 2 of y changes every four rows: 0 to 3 are white, 4 to 7 black.
                const uchar shade = (y & 4) ? 0 : 255; // a dashed line between sections
                row[0] = row[1] = row[2] = shade;
                row[3] = 255;
            }
        }
    }
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    const QString caption = QString::fromStdString(text);
    // The dark text one pixel lower and to the right acts as a shadow, so the caption stands out
    // on bright pictures.
    painter.setPen(QColor(75, 75, 75));
    painter.drawText(20, 20, caption);
    painter.setPen(QColor(220, 220, 220));
    painter.drawText(19, 19, caption);
    painter.end();
    return Util::saveImage(picture.constBits(), picture.width(), picture.height(), path, 1.0f, false, true);
}

void checkFramebuffers()
{
    // -1 is no valid binding, so a query that leaves its variable untouched is noticed.
    // glGetError() also reports an error still pending from earlier calls.
    GLint draw = -1, read = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &read);
    if (glGetError() != GL_NO_ERROR || draw < 0 || read < 0)
        Util::debuggerBreak("Bad draw or read buffer");
}

} // namespace Util

void nancerCheck(TykFBO* fbo, const std::string& label)
{
    if (!fbo || !Util::checkForNaN(fbo, 13))
        return;
    // exportFBO() scans again, so its own warning comes first and the caption gains its suffix.
    Util::exportFBO(fbo, Loggin::logDirectory() + "NaNcer.png", "NaNcer found: " + label);
    FavelApp::instance().showWarning(Util::swf("NaNcer found in FBO (%s)", label.c_str()));
}
