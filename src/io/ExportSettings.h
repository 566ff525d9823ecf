#pragma once
// What an export writes and how.

// STAND-IN: for the export settings record (type, zoom, path, frame range, sprite
// rows, layered and vector options); it holds the export type only.
struct ExportSettings {
    // 0 PNG, 1 SVG, 2 CSV, 3 XML, 4 PSD, 5 GIF, 6 sprite sheet, 7 PNG folder, 8 animated PNG.
    int type = 0;
};
