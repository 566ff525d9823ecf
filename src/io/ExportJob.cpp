/*
 * Clears the job, works out its progress and runs at most one writer thread. The thread owns its
 * image and reports through the atomics mSaving and mWriteFailed; the path is set before it starts
 * and read after it is joined.
 */
#include "io/ExportJob.h"

#include "foundation/Loggin.h"
#include "io/ImageFiles.h"

ExportJob::~ExportJob() { finishWriting(); }

void ExportJob::reset()
{
    buffer.reset();
    sheetBuffer.reset();
    // Zero rows are what make idle() true; tilesX, the queue and the settings stay.
    tilesY = 0;
    tileY = 0;
    // A cancel mid-row would otherwise leave a column behind for the progress.
    tileX = 0;
    images.clear();
}

float ExportJob::progress() const
{
    if (tileX == 0 && tileY == tilesY)
        return 2.0f;
    const double tiles = double(tilesX) * double(tilesY);
    if (tiles <= 0.0)
        return 2.0f;
    // In a 4 x 2 grid, tile (1, 1) gives (1 + 4 + 1) / 8 = 0.75; with one image finished and one
    // queued that becomes 1.75 / 2 = 0.875.
    const double f = (double(tileX) + double(tileY) * tilesX + 1.0) / tiles;
    const size_t n = images.size() + queue.size();
    return n >= 2 ? float((f + double(images.size())) / double(n)) : float(f);
}

void ExportJob::writeInBackground(std::unique_ptr<ImageData> image, const std::string& file)
{
    // Assigning to a std::thread that is still joinable ends the program, so the earlier one is
    // joined first.
    finishWriting();
    mWriterPath = file;
    mWriteFailed = false;
    mSaving = true;
    // Quiet, because alerts belong to the GUI thread, which reports a failure.
    mWriter = std::thread([this, owned = std::move(image), file, write = backgroundWrite]() mutable {
        Loggin& log = Loggin::instance();
        log(LOG_INFO, "create image:  %s (%i x %i)\n", file.c_str(), owned->width, owned->height);
        const bool written = write(*owned, file);
        log(LOG_ECHO, "Deleting %s (%lx) [%s]\n", "mExport.buffer", reinterpret_cast<unsigned long>(owned->pixels),
            "saveImageInThread");
        owned.reset();
        mWriteFailed = !written;
        mSaving = false;
    });
}

bool ExportJob::writePNG(const ImageData& image, const std::string& file)
{
    return Util::saveImage(image.pixels, image.width, image.height, file, 1.0f, false, true);
}

void ExportJob::waitForWriter()
{
    if (mWriter.joinable())
        mWriter.join();
}

std::string ExportJob::finishWriting()
{
    waitForWriter();
    return mWriteFailed.exchange(false) ? mWriterPath : "";
}
