#pragma once
// The document the program tests hand the program: made in this process, which keeps
// its view so that the tests can tell where the program will show a cell.
#include "support/CanvasScreen.h"
#include "support/ProgramOnDisplay.h"

#include <QByteArray>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class FavelApp;

namespace testsupport {

// A cell of the document and the colour it is painted.
struct PaintedCell {
    int x, y;
    Colour colour;
};

// Starts the application in this process on a 16 x 12 transparent canvas without glow at
// zoom pixels per unit, the canvas's centre in the middle of the view, the cells painted
// opaque. The test adjusts what else it needs and saves it.
FavelApp& setUpProgramDocument(int zoom, std::initializer_list<PaintedCell> cells);
// Paints the cells opaque on the current cel of the document open in this process.
void paintCells(FavelApp& app, const std::vector<PaintedCell>& cells);
// The names of the root's children, bottom first, one space between.
std::string rootLayerOrder(FavelApp& app);

// A program test on a document saved in the test's home, whose edits the program
// autosaves at the next tick; the test reads them back from the autosave file.
class AutosavedProgramTest : public ProgramTest {
protected:
    // Saves the document for the program as name in the home. The timed autosave is
    // off, and the autosave file that saving also wrote is removed: only the
    // program's own counts.
    void saveDocument(FavelApp& app, const std::string& name);
    // Starts the program on the document with every panel closed but the pages shown,
    // floating together at the point, and waits until the document is loaded.
    void startOnDocument(const std::vector<std::string>& shown = {}, QPoint at = {});
    // Starts the program on the document as above, finds its canvas and waits until the
    // canvas shows the colour; the screen that showed it into screen, when given.
    void startOnDocumentShowing(Colour colour, QRect& canvas, QImage* screen = nullptr);
    // Waits until the autosaved document, read in this process, holds what the test
    // looks for; false when it never did.
    bool autosavedWhere(const std::function<bool(FavelApp&)>& holds);
    // The bytes of the autosaved document the last autosavedWhere read, for a reader
    // apart from the program's.
    QByteArray autosavedBytes() const;
    // Presses and releases a tool's key and waits until the program reports it as shown.
    void useTool(const char* key, const std::string& shown);

    std::string mPath;
};

} // namespace testsupport
