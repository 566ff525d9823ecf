#pragma once
// The running export: its settings (which stay as the last export's), the output
// buffer it renders into tile by tile, the render jobs still to do and the images
// finished so far; and the background writer of a finished still image.
#include "document/RenderData.h"
#include "io/ExportSettings.h"
#include "foundation/ImageData.h"
#include "io/ImageLayer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class ExportJob {
public:
    ExportJob() = default;
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;
    // Waits for the background writer: no thread outlives the job.
    ~ExportJob();

    // Idle again: both buffers released, no tiles, no stored images.
    void reset();
    // 2.0 when no image is being rendered, else the finished share of all images.
    float progress() const;
    // Tiles remain (or the writer is busy with the last image).
    bool idle() const { return int64_t(tilesX) * tilesY == 0; }

    // Hands the finished image (its only share) to a thread that writes it as a PNG.
    // A writer still busy with an earlier image is waited for first.
    void writeInBackground(std::unique_ptr<ImageData> image, const std::string& file);
    bool savingInThread() const { return mSaving.load(); }
    // Waits for the writer, if one runs. Only the GUI thread calls these.
    void waitForWriter();
    // waitForWriter, then the path of the image it could not write, once; empty when
    // it could (or there was none).
    std::string finishWriting();

    // The window's progress display; nothing without a window.
    void showProgress(float fraction, const std::string& text) const
    {
        if (progressShown)
            progressShown(fraction, text);
    }
    std::function<void(float, const std::string&)> progressShown;
    // What the background writer does with the image: writes it as a PNG, quietly.
    // Tests hold it to see the export while the file is being written.
    std::function<bool(const ImageData&, const std::string&)> backgroundWrite = writePNG;

    ExportSettings settings;
    std::unique_ptr<unsigned char[]> buffer;
    std::unique_ptr<unsigned char[]> sheetBuffer;
    int tilesX = 0, tilesY = 0;
    int tileX = 0, tileY = 0;
    int tileWidth = 0, tileHeight = 0;
    int width = 0, height = 0;
    std::deque<RenderData> queue;
    std::vector<ImageLayer> images;
    float pixelOffsetX = 0.0f, pixelOffsetY = 0.0f;
    int pixelOffsetMode = 0;
    // The last export wrote all its files.
    bool written = false;

private:
    static bool writePNG(const ImageData& image, const std::string& file);

    std::thread mWriter;
    std::atomic<bool> mSaving{false};
    std::atomic<bool> mWriteFailed{false};
    std::string mWriterPath;
};
