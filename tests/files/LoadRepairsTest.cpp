// Whatever damage a file brings, the load pass repairs it with the corruption
// warning, so that the document saved after it is sound and opens without one.
#include "DamagedDocuments.h"
#include "DocumentFiles.h"
#include "StrictCheck.h"

namespace {

using testsupport::ModalAnswerer;

class LoadRepairs : public DocumentFiles {
protected:
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

// The strict check sees each value out of range as its writer left it.
TEST_F(LoadRepairs, TheStrictCheckFindsEachValueOutOfRange)
{
    for (const DamagedDocument& d : damaged::outOfRange())
        EXPECT_FALSE(strict::problemsOf(d.bytes).empty()) << d.name;
    EXPECT_EQ(joined(strict::problemsOf(damaged::twoFrames(damaged::Instance::OfTheFirstCel))), "");
}

TEST_F(LoadRepairs, EveryDamagedDocumentSavesSoundAndReopensWithoutAWarning)
{
    for (const DamagedDocument& d : damagedDocuments()) {
        {
            ModalAnswerer answer(QMessageBox::Ok);
            ASSERT_TRUE(readBytes(d.bytes)) << d.name;
            ASSERT_EQ(answer.texts().size(), 1) << d.name;
            EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted")) << d.name;
        }
        app().mScripting.clearLog();
        const std::string saved = written();
        EXPECT_EQ(joined(strict::problemsOf(saved)), "") << d.name;
        ModalAnswerer again(QMessageBox::Ok);
        ASSERT_TRUE(readBytes(saved, "resaved.fvd")) << d.name;
        EXPECT_TRUE(again.texts().isEmpty()) << d.name << ": " << again.texts().join("\n").toStdString();
        EXPECT_TRUE(app().verifyCels()) << d.name;
    }
}

// The cel a group held goes to a layer of its own with its cells.
TEST_F(LoadRepairs, ACelOnAGroupMovesToALayerOfItsOwn)
{
    const std::string bytes = damaged::twoFrames(damaged::Instance::None, [] {
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        auto* cel = new Cel(Cel::FavelCel);
        cel->mProperties.layer = int16_t(group->mNumber);
        cel->mProperties.firstFrame = 0;
        cel->allocate(false);
        app().adoptCel(cel);
        paint(cel, 5, 6, 0xFF00FF00u);
    });
    ModalAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(readBytes(bytes));
    const Cel* moved = app().getCelAtIndex(app().getCelCount() - 1);
    const Layer* home = app().getLayer(moved->mProperties.layer);
    EXPECT_EQ(home->mType, Layer::LayerPlain);
    EXPECT_EQ(home->mStatic.name, "Recovered Data");
    EXPECT_EQ(colorAt(app().getCelAtIndex(app().getCelCount() - 1), 5, 6), 0xFF00FF00u);
    EXPECT_EQ(answer.texts().size(), 1);
}

} // namespace
