#pragma once
// STAND-IN: for the document settings record (its 1024-byte block, colours, glow and
// render settings); it holds only the canvas rectangle in cells that cels read.
struct DocData {
    // Columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of the grid are the picture.
    int x0 = 0;
    int x1 = 48;
    int y0 = 0;
    int y1 = 48;
    // The outermost half cells are not part of the canvas.
    bool trimCanvasBorder = false;
};
