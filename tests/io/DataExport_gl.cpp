// The cell data exports: the CSV lines of the document rectangle and the XML document
// with its settings, cells, outlines and display modes, read back; and a file that
// cannot be written.
#include "document/Cel.h"
#include "document/Favels.h"
#include "support/GridSize.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exports a small painted document as CSV and as XML, then reads the written files back and
// compares their contents, the CSV as exact text and the XML as parsed elements. SetUp gives every
// test a new document with a rectangle of six cells, two of them painted, and the expected values
// follow from those positions and colours. The static helpers reach the application's cells and
// outline slots by index and read child elements without failing on absent ones. A test sets up
// its document before it calls an export, since the recorded export settings are checked
// afterwards.
class DataExportTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        // Two columns of three rows, away from the grid's corner.
        testsupport::setCanvas(1, 2, 3, 5);
        // The bytes go into memory lowest first, so 0xFF0080FF is red 255, green 128, blue 0,
        // alpha 255, and 0x80302010 below is 16, 32, 48, 128.
        paint(1, 2, 0xFF0080FFu);
        paint(2, 4, 0x80302010u);
    }
    void TearDown() override { app().newFile(); }

    static void paint(int x, int y, uint32_t rgba)
    {
        // Cells lie in rows of the full grid width, whatever the document rectangle is, so the
        // index takes absolute grid coordinates.
        std::memcpy(app().getCurrentCel()->favels()[x + y * FavelApp::FAVEL_WIDTH].color, &rgba, 4);
    }
    // The slots of a cell follow one another, so a slot must stay below kSlots or the index falls
    // into the next cell.
    static int lineIndex(int x, int y, int slot) { return (x + y * FavelApp::FAVEL_WIDTH) * OutlineData::kSlots + slot; }

    static std::vector<TiXmlElement*> children(TiXmlElement* parent)
    {
        // A null parent gives an empty list, so a missing section fails a size check instead of
        // crashing the test.
        std::vector<TiXmlElement*> all;
        for (TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            all.push_back(e);
        return all;
    }
    static std::string text(TiXmlElement* parent, const char* name)
    {
        // A missing parent, a missing child and a child without text all give an empty string;
        // GetText can return null, which a std::string must not be built from.
        TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
        return e && e->GetText() ? e->GetText() : "";
    }

    testsupport::ModalAnswerer mAnswerer;
};

TEST_F(DataExportTest, TheCSVHasOneLinePerCellColumnByColumnAndTheJobRecordsIt)
{
    const std::string path = testfiles::inHome("cells.csv");
    ASSERT_TRUE(app().exportCSV(path));
    EXPECT_EQ(testfiles::readFile(path), "#Favels CSV Export of \n#Size\n2, 3\n"
                                         "#Favel data: (column), (row), (R), (G), (B), (A)\n"
                                         "1, 2, 255, 128, 0, 255\n1, 3, 0, 0, 0, 0\n1, 4, 0, 0, 0, 0\n"
                                         "2, 2, 0, 0, 0, 0\n2, 3, 0, 0, 0, 0\n2, 4, 16, 32, 48, 128\n");
    const ExportSettings& job = app().mExport.settings;
    EXPECT_EQ(job.type, 2);
    EXPECT_EQ(job.path, path);
    EXPECT_FALSE(job.unconfirmed);
}

TEST_F(DataExportTest, TheXMLHoldsTheSettingsEachCellAndTheDrawnOutlineSlots)
{
    Cel* cel = app().getCurrentCel();
    // The width is a byte out of 255: 51 / 255 is the 0.2 expected below.
    cel->outlines.byIndex(lineIndex(2, 3, 7)) = Outline(0xFF0000FFu, 51, 0, 0);
    // Set but transparent: not drawn, so not listed.
    cel->outlines.byIndex(lineIndex(1, 2, 0)) = Outline(0x00FFFFFFu, 200, 0, 0);
    app().setFilename(testfiles::inHome("scene.fvd"));
    const std::string path = testfiles::inHome("scene.xml");
    ASSERT_TRUE(app().exportToXML(path));
    EXPECT_EQ(app().mExport.settings.type, 3);

    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(path.c_str())) << xml.ErrorDesc();
    TiXmlElement* root = xml.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "favport");
    EXPECT_STREQ(root->Attribute("version"), "1");
    TiXmlElement* document = root->FirstChildElement("document");
    EXPECT_EQ(children(document).size(), 12u);
    EXPECT_EQ(text(document, "filename"), testfiles::inHome("scene.fvd"));
    // The rectangle's end is exclusive: cropX1 is 3 while the last column written is 2.
    EXPECT_EQ(text(document, "cropX1"), "3");
    EXPECT_EQ(text(document, "outlineWidth"), "0.05");

    const std::vector<TiXmlElement*> favels = children(root->FirstChildElement("favels"));
    ASSERT_EQ(favels.size(), 6u);
    const std::pair<int, int> order[] = {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}};
    for (size_t i = 0; i < favels.size(); ++i) {
        EXPECT_EQ(text(favels[i], "idx"), std::to_string(order[i].first)) << i;
        EXPECT_EQ(text(favels[i], "idy"), std::to_string(order[i].second)) << i;
        EXPECT_NE(favels[i]->FirstChildElement("pos"), nullptr);
    }
    // The hex digits run red, green, blue, alpha, unlike the 0xFF0080FF constant that painted the
    // cell.
    EXPECT_EQ(text(favels[0], "color"), "ff8000ff");

    const std::vector<TiXmlElement*> lines = children(root->FirstChildElement("GridLines"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text(lines[0], "lineIndex"), "7");
    // The cell's index and the slot are written apart: cell (2, 3) as row times grid width plus
    // column, slot 7 in lineIndex.
    EXPECT_EQ(text(lines[0], "zizIndex"), std::to_string(3 * FavelApp::FAVEL_WIDTH + 2));
    EXPECT_EQ(text(lines[0], "width"), "0.2");
    EXPECT_EQ(text(lines[0], "color"), "ff0000ff");
    EXPECT_EQ(children(root->FirstChildElement("renderers")).size(), app().getDrawers().size());
}

TEST_F(DataExportTest, ARectangleWithoutColumnsWritesTheHeadersAlone)
{
    // Start and end column are both 3, so no column is left, yet the size line still gives the
    // three rows.
    testsupport::setCanvas(3, 2, 3, 5);
    const std::string csv = testfiles::inHome("none.csv"), xmlPath = testfiles::inHome("none.xml");
    ASSERT_TRUE(app().exportCSV(csv));
    EXPECT_EQ(testfiles::readFile(csv),
              "#Favels CSV Export of \n#Size\n0, 3\n#Favel data: (column), (row), (R), (G), (B), (A)\n");
    ASSERT_TRUE(app().exportToXML(xmlPath));
    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(xmlPath.c_str()));
    EXPECT_TRUE(children(xml.RootElement()->FirstChildElement("favels")).empty());
    EXPECT_TRUE(children(xml.RootElement()->FirstChildElement("GridLines")).empty());
}

// Neither export reports success for a file that is not there, nor records its path.
TEST_F(DataExportTest, AFileThatCannotBeWrittenIsReportedByNameAndNotRecorded)
{
    // A known earlier path makes it visible if a failed export overwrites the record.
    app().mExport.settings.path = "earlier.png";
    const std::string folder = testfiles::inHome("missing folder");
    for (const char* name : {"cells.csv", "scene.xml"}) {
        const std::string path = folder + "/" + name;
        // A new answerer for each file keeps the count of messages to that file's own.
        testsupport::ModalAnswerer answerer;
        EXPECT_FALSE(name[0] == 'c' ? app().exportCSV(path) : app().exportToXML(path)) << name;
        ASSERT_EQ(answerer.texts().size(), 1) << name;
        EXPECT_TRUE(answerer.texts().front().contains(name)) << answerer.texts().front().toStdString();
        EXPECT_EQ(app().mExport.settings.path, "earlier.png");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    }
}

} // namespace
