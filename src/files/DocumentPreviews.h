#pragma once
// Where a document's preview image is kept: the log folder's "iconPreviews", under the
// document's name and a hash of its full path, so that two documents of one name in
// different folders keep their own previews. An untitled document's preview is
// "(current document).png".
#include <string>

std::string documentPreviewPath(const std::string& documentPath);
