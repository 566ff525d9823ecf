#pragma once
// A small document for the cell-model tests: a 16 x 16 grid whose whole area is
// the canvas, one plain layer, empty cel and frame tables; put back afterwards.
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/UtilMath.h"
#include "support/GridSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class DocumentFixture : public ::testing::Test {
protected:
    static constexpr int kSide = 16;

    void SetUp() override
    {
        mGrid.set(kSide);
        app().clearCels();
        app().clearLayers();
        resetSettings();
        setCanvas(0, 0, kSide, kSide);
        Util::seedRandom(7);
        layer = new Layer(Layer::LayerPlain);
        app().adoptLayer(layer);
    }

    void TearDown() override
    {
        // Edits move the current position, add frames and record undo states; the
        // next test starts where a fresh application does.
        app().setUndoSuspended(true);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        app().setNumAnimationFrames(1);
        app().clearCels();
        app().clearLayers();
        resetSettings();
        mGrid.restore();
    }

    static FavelApp& app() { return FavelApp::instance(); }

    // Default settings; the run-time buffers (glow pattern, canvas images) stay with
    // the document, which owns and frees them.
    static void resetSettings()
    {
        DocData& doc = app().getDocData();
        DocData fresh;
        fresh.GPBuffer = doc.GPBuffer;
        fresh.glowPatternWidth = doc.glowPatternWidth;
        fresh.glowPatternHeight = doc.glowPatternHeight;
        fresh.hasCustomGlow = doc.hasCustomGlow;
        fresh.CIBuffer = doc.CIBuffer;
        fresh.CIBufferWidth = doc.CIBufferWidth;
        fresh.CIBufferHeight = doc.CIBufferHeight;
        fresh.CIBufferCompressed = doc.CIBufferCompressed;
        fresh.CIBufferCompressedSize = doc.CIBufferCompressedSize;
        doc = fresh;
    }

    static void setCanvas(int x0, int y0, int x1, int y1) { testsupport::setCanvas(x0, y0, x1, y1); }

    // A cel adopted into the table, on layer 0 from frame 0 unless told otherwise.
    Cel* addCel(Cel::CelType type, int frame = 0)
    {
        Cel* cel = new Cel(type);
        if (type == Cel::FavelCel)
            cel->allocate(false);
        cel->mProperties.layer = 0;
        cel->mProperties.firstFrame = int16_t(frame);
        app().adoptCel(cel);
        layer->mCels.push_back(cel);
        return cel;
    }

    // Shows the cel on layer 0 at the frame (the frame table's entry).
    static void show(Cel* cel, int frame = 0) { app().getKeyFrame(frame).celInLayer[0] = cel->mIndex; }

    static void paint(Cel* cel, int x, int y, uint32_t rgba)
    {
        Favel* cell = cel->favelAt(QMath::IVec2(x, y));
        ASSERT_NE(cell, nullptr);
        for (int i = 0; i < 4; ++i)
            cell->color[i] = uint8_t(rgba >> (8 * i));
        cel->dirtyCache();
    }

    Layer* layer = nullptr;

private:
    testsupport::GridSize mGrid;
};

// Big-endian and raw bytes for hand-built records.
struct Bytes {
    std::vector<unsigned char> v;

    Bytes& u8(int b)
    {
        v.push_back(uint8_t(b));
        return *this;
    }
    Bytes& u32(uint32_t x)
    {
        for (int s = 24; s >= 0; s -= 8)
            v.push_back(uint8_t(x >> s));
        return *this;
    }
    Bytes& f32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    }
    Bytes& i16(int x)
    {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
        return *this;
    }
    Bytes& i64(int64_t x) { return u32(uint32_t(uint64_t(x))).u32(uint32_t(uint64_t(x) >> 32)); }
    Bytes& str(const std::string& s)
    {
        v.insert(v.end(), s.begin(), s.end());
        v.push_back(0);
        return *this;
    }
    Bytes& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        v.insert(v.end(), n, 0);
        return *this;
    }
    Bytes& append(const Bytes& other) { return raw(other.v.data(), other.v.size()); }
};
