#pragma once
// Documents written and read in tests: a 64 x 64 grid with the display modes, a
// new empty document to start from, and builders of the file's framing (the
// little-endian header, the tagged blocks) for hand-made files.
#include "document/Favels.h"
#include "files/DocumentFile.h"
#include "foundation/Settings.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilMath.h"
#include "support/GridSize.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Bytes of a hand-made file.
struct FileBytes {
    std::string s;
    FileBytes& raw(const std::string& bytes)
    {
        s += bytes;
        return *this;
    }
    FileBytes& u8(int v)
    {
        s.push_back(char(v));
        return *this;
    }
    FileBytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s.push_back(char(uint32_t(v) >> (8 * i)));
        return *this;
    }
    FileBytes& magic(int version) { return raw(std::string(DocumentFile::kMagic, 7)).u8(version); }
    // A legacy grid of width x height records, record i coloured (i, 1, 2, 255).
    FileBytes& grid(int width, int height)
    {
        i32(width).i32(height);
        for (int i = 0; i < width * height; ++i) {
            u8(i).u8(1).u8(2).u8(255);
            raw(std::string(8, '\0'));
        }
        return *this;
    }
    FileBytes& settings(const DocData& doc)
    {
        std::string block(DocData::kBlockBytes, '\0');
        doc.writeBlock(reinterpret_cast<unsigned char*>(&block[0]));
        return raw(block);
    }
    // The hexagon mode alone, current.
    FileBytes& standardMode()
    {
        i32(1).i32(8).raw("Standard").u8(1);
        return raw(std::string("\x05\0\0\0\0", 5));
    }
    FileBytes& block(const std::string& tag, const std::string& content)
    {
        raw(tag).u8(0).i32(int32_t(content.size()));
        return raw(content);
    }
    // The version block that ends every file of version 13, naming an old writer.
    FileBytes& versionBlock() { return block("VersionData", FileBytes().u8(1).i32(0).raw("Tests").u8(0).s); }
    static std::string of(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }
    static std::string of(const BinaryData& d) { return std::string(reinterpret_cast<const char*>(d.data), size_t(d.size)); }
};

class DocumentFiles : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    void SetUp() override
    {
        mGrid.set(kSide);
        Util::seedRandom(11);
        const std::string defaults = testfiles::inHome("defaults.txt");
        testfiles::writeFile(defaults, "");
        Settings::load(defaults);
        if (app().getDrawers().empty())
            app().updateInterfaceForCurrentVersion();
        app().newFile();
    }

    void TearDown() override
    {
        app().setBlocked(false);
        app().newFile();
        app().freeDeletedCels();
        mGrid.restore();
    }

    static FavelApp& app() { return FavelApp::instance(); }

    static std::string written()
    {
        Util::ByteWriter out;
        EXPECT_TRUE(app().writeDocument(out));
        return std::string(out.data(), out.size());
    }

    // Writes the bytes to a file of the temporary home and reads it.
    static bool readBytes(const std::string& bytes, const std::string& name = "doc.fvd", bool asCopy = false)
    {
        const std::string path = testfiles::inHome(name);
        testfiles::writeFile(path, bytes);
        return app().read(path, asCopy);
    }

    static void paint(Cel* cel, int x, int y, uint32_t rgba)
    {
        Favel& cell = cel->favels()[x + y * kSide];
        for (int i = 0; i < 4; ++i)
            cell.color[i] = uint8_t(rgba >> (8 * i));
        cel->dirtyCache();
    }

    static uint32_t colorAt(Cel* cel, int x, int y) { return cel->favels()[x + y * kSide].colorWord(); }

private:
    testsupport::GridSize mGrid;
};
