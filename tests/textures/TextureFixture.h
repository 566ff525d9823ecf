#pragma once
// A texture store on a host of the test's own, and small image files to feed it.
#include "textures/TextureHost.h"
#include "textures/Texturer.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class RecordingHost final : public TextureHost {
public:
    std::string documentFolder() const override { return folder; }
    bool texturesOn() const override { return on; }
    unsigned glTextureFor(int slot) const override { return slot == 1 ? texture : 0; }
    void refreshFavture() override { ++refreshes; }
    void texturesReloaded() override { ++reloads; }
    void texturesRestored() override {}
    void dropMoveBuffer() override {}
    void renumberTextureIds(int) override {}
    void createTextureUndoState() override {}

    std::string folder = testfiles::inHome("");
    bool on = true;
    int refreshes = 0;
    int reloads = 0;
    unsigned texture = 0;
};

class TextureStore : public ::testing::Test {
protected:
    // A PNG in the home folder whose pixel (x, y) is (x, y, blue, 255).
    static std::string writeImage(const std::string& name, int width, int height, int blue = 7)
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelColor(x, y, QColor(x % 256, y % 256, blue, 255));
        const std::string path = testfiles::inHome(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    // Moves the file's modification time by seconds.
    static void touch(const std::string& path, int seconds)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(seconds),
                                     QFileDevice::FileModificationTime));
    }
    // Pixel (x, y) of the slot's cropped buffer, bytes R, G, B, A from the lowest.
    static uint32_t cropped(const Texturer::Favture& slot, int x, int y)
    {
        const unsigned char* p = slot.croppedBuffer.bytes.get() + (size_t(y) * size_t(slot.cropWidth) + size_t(x)) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    RecordingHost host;
    Texturer store{host};
};
