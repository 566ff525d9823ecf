// The texture store as the document holds it: saved and read back, and removing a
// slot, which renumbers the cells, as one undo step.
#include "files/DocumentFiles.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "textures/Texturer.h"

#include <QFileInfo>
#include <QImage>

using testsupport::ModalAnswerer;

namespace {

// Uses EXPECT because gtest's ASSERT returns without a value, which a function returning a string
// cannot do.
std::string writeImage(const std::string& name, int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    const std::string path = testfiles::inHome(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// The size is passed along with the pointer, so zero bytes inside the block are kept and the
// strings compare byte for byte.
std::string blockOf(Texturer& store)
{
    const BinaryData data = store.createSaveData();
    return std::string(reinterpret_cast<const char*>(data.data), size_t(data.size));
}

class TexturedDocument : public DocumentFiles {};

TEST_F(TexturedDocument, ThreeTexturedSlotsComeBackEqualAndWriteTheSameBytes)
{
    // The images beside the document, whose folder the relative paths are kept against.
    app().setFVDDirectory(QFileInfo(QString::fromStdString(testfiles::inHome("doc.fvd"))).absolutePath().toStdString());
    Texturer& store = app().getTexturer();
    store.replaceImage(0, writeImage("blue.png", 2, 5, Qt::blue));
    store.addImage(writeImage("red.png", 4, 2, Qt::red));
    store.favtures[1].blendMode = Texturer::BLEND_OVERLAY;
    store.favtures[1].rotation = 30.0f;
    store.favtures[1].glowOff = 1;
    store.addImage(writeImage("green.png", 3, 3, Qt::green));
    Texturer::Favture& green = store.favtures[2];
    green.cropX = 1;
    green.cropWidth = 2;
    green.cropHeight = 3;
    green.mappingMode = Texturer::TILE_ON_TOP;
    // The crop buffer and the matrices are derived from the fields set above. Both are brought up
    // to date before the copy is taken, as the copy is compared with a store that was read back.
    store.updateCroppedBuffer(2);
    store.calcXforms();
    const Texturer::TextureState saved = store.copyState();
    const std::string block = blockOf(store);
    const std::string document = written();

    // Brings the store down to one slot, so the three slots found afterwards can only come from
    // the bytes read.
    app().newFile();
    EXPECT_EQ(store.slotCount(), 1);
    ASSERT_TRUE(readBytes(document));
    ASSERT_EQ(store.slotCount(), 3);
    EXPECT_TRUE(store.copyState() == saved);
    EXPECT_EQ(blockOf(store), block);
    EXPECT_EQ(store.favtures[2].cropped, 1);
    EXPECT_EQ(store.favtures[1].relativePath, "red.png");
    EXPECT_EQ(store.getTextureMatrix(1), saved.favtures[1].matrix);
}

TEST_F(TexturedDocument, ACutTextureBlockIsReportedAndTheRestIsRead)
{
    Texturer& store = app().getTexturer();
    store.addImage(writeImage("red.png", 4, 2, Qt::red));
    // A cell outside the texture block, whose colour shows after the damaged read that the rest of
    // the document arrived.
    paint(app().getCelAtIndex(0), 3, 3, 0xFF336699u);
    std::string document = written();
    const std::string block = blockOf(store);
    const size_t at = document.find(block);
    ASSERT_NE(at, std::string::npos);
    // The block's last slot loses its last byte, the block keeps its length.
    document[at - 4] = char(block.size() - 1);
    // Takes out the block's final byte, in step with the smaller size just written four bytes
    // ahead of it.
    document.erase(at + block.size() - 1, 1);
    ModalAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(readBytes(document));
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted"));
    EXPECT_EQ(colorAt(app().getCelAtIndex(0), 3, 3), 0xFF336699u);
    EXPECT_GE(store.slotCount(), 1);
}

class RemovingATexture : public SmallDocument {
protected:
    // Writes the slot numbers of the first five cells as one string, such as 01233. It stays one
    // digit per cell because the test has no slot above 3.
    static std::string ids(Cel* cel)
    {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += std::to_string(cel->favels().get()->cell(i).texID);
        return out;
    }
};

TEST_F(RemovingATexture, RenumbersEachCellOnceAndUndoesAsOneStep)
{
    makeDocument(2, 2);
    // Adding the cel is not to be recorded, so undo is suspended around that call only.
    app().setUndoSuspended(true);
    Cel* cel = app().justAddCel(0, 0, Cel::FavelCel);
    app().setUndoSuspended(false);
    app().createInstanceCel(0, 1, 1);
    // The cells use slots 0, 1, 2, 3 and 3. Removing slot 2 sends its cell to 0 and lowers each 3
    // to 2, giving 01022; a second pass over the same cells would turn those into 0 as well,
    // giving 01000.
    for (int i = 0; i < 5; ++i)
        cel->favels()[i].texID = uint8_t(i < 4 ? i : 3);
    Texturer& store = app().getTexturer();
    for (int slot = 1; slot < 4; ++slot) {
        store.addImage("");
        // Each slot carries its own number as its rotation, which tells later which slot moved:
        // after the removal, place 2 holds rotation 3.
        store.favtures[size_t(slot)].rotation = float(slot);
    }
    app().createTextureUndoState();
    app().setCel(1, 1);
    app().clearUndo();
    // Nothing about the textures has changed since the earlier call, so no step is added. The
    // count of 0 checked next makes the removal the only step there is to undo.
    app().createTextureUndoState();
    ASSERT_EQ(app().getUndoCount(), 0);

    store.removeTexture(2);
    EXPECT_EQ(ids(cel), "01022");
    ASSERT_EQ(store.slotCount(), 3);
    EXPECT_EQ(store.favtures[2].rotation, 3.0f);
    EXPECT_EQ(app().getCurrentLayer(), 1);
    EXPECT_EQ(app().getCurrentFrame(), 1);

    app().undo(false);
    EXPECT_EQ(ids(cel), "01233");
    ASSERT_EQ(store.slotCount(), 4);
    EXPECT_EQ(store.favtures[2].rotation, 2.0f);
    EXPECT_EQ(app().getUndoIndex(), 0) << "one step";

    app().redo(false);
    EXPECT_EQ(ids(cel), "01022");
    EXPECT_EQ(store.slotCount(), 3);
}

} // namespace
