# The program's libraries, lowest first, as globs relative to the source tree. The
# root CMakeLists.txt builds them from these lists and cmake/CheckLayers.cmake checks
# their includes against them, so a file's layer is written down here only.
#
# favels_base: the foundation's pure helpers and the raster image type; Qt Core, zlib,
# TinyXML and threads.
set(FAVELS_BASE_GLOBS
  src/foundation/AffineMatrix.h
  src/foundation/BinaryData.*
  src/foundation/BufferedLogFile.*
  src/foundation/GUIHooks.*
  src/foundation/HashCopy.h
  src/foundation/ImageData.*
  src/foundation/LoadBudget.*
  src/foundation/Loggin.*
  src/foundation/Profiler.*
  src/foundation/QMath.*
  src/foundation/QMath_color.cpp
  src/foundation/RasterPattern.h
  src/foundation/Refusal.h
  src/foundation/Settings.*
  src/foundation/StandardOutput.*
  src/foundation/UtilBinary.*
  src/foundation/UtilCompression.*
  src/foundation/UtilDisplay.*
  src/foundation/UtilFalseDrag.*
  src/foundation/UtilFileTypes.*
  src/foundation/UtilFiles.*
  src/foundation/UtilGUIHooks.*
  src/foundation/UtilMath.*
  src/foundation/UtilStrings.*
  src/foundation/UtilVersion.*
  src/foundation/UtilXml.*
  src/foundation/UtilXmlNesting.*
  src/foundation/WorkerPool.*)

# favels_format: the document model's data, its records, the image codec and the
# document file's reader; on favels_base, Qt Gui (images) and ImageMagick (the codec's
# second decoder). Cels and layers ask their document through src/document/CelDocument.h.
set(FAVELS_FORMAT_GLOBS
  src/color/ColorMath.*
  src/document/Cel.*
  src/document/CelBounds.h
  src/document/CelDocument.*
  src/document/CelRecord.cpp
  src/document/Cel_bounds.cpp
  src/document/Cel_colors.cpp
  src/document/Cel_image.cpp
  src/document/DocData.*
  src/document/Document.*
  src/document/Document_*.cpp
  src/document/Favel.*
  src/document/FavelGrid.*
  src/document/FavelStore.*
  src/document/GridLimits.h
  src/document/GridMemory.*
  src/document/KeyFrame.*
  src/document/Layer.*
  src/document/LayerRecord.cpp
  src/document/Layer_dynamicprops.cpp
  src/document/Layer_effects.cpp
  src/document/Layer_properties.cpp
  src/document/Layer_staticprops.cpp
  src/document/Layer_tree.cpp
  src/document/Layer_treecheck.cpp
  src/document/Locator.*
  src/document/Outline.*
  src/document/OutlineGeometry.h
  src/document/OutlineMap.*
  src/document/OutlinePath.cpp
  src/document/OutlineRecord.cpp
  src/document/PreviewIcon.*
  src/document/TableIndexes.*
  src/files/DocumentFile.h
  src/files/DocumentParser.cpp
  src/files/DocumentWriter.cpp
  src/io/ExportSettings.*
  src/io/ImageCodec.*
  src/io/ImageHelpers.*
  src/io/MagickBridge.*
  src/layers/FrameTable.h
  src/layers/GUIUniform.h
  src/layers/KeyFlags.h
  src/layers/LayerRow.*
  src/layers/PropertyRoot.h
  src/layers/ShaderProperties.*
  src/layers/ShaderPropertiesLookup.cpp
  src/layers/ShaderPropertiesRecord.cpp
  src/layers/ShaderProperties_interpolate.cpp
  src/render/ShaderAnnotations.*
  src/tools/MoveBuffer.*)

# favels_core, the application, is every other file of these folders but the program's main.
set(FAVELS_CORE_GLOBS src/*.cpp src/*.h src/*.ui TolvarTempsies/*.cpp TolvarTempsies/*.h)
set(FAVELS_CORE_EXCLUDED src/main.cpp)

# Headers that files may not include although their library links them. Each rule
# names the files it holds (_FILES), the quoted headers they may not include
# (_HEADERS), whether Qt's widget modules are barred too (_WIDGETS), and how its
# message names the files (_WHO) and the headers (_WHAT).
set(FAVELS_INCLUDE_RULES model geometry render foundation)
set(FAVELS_WIDGET_MODULES QtWidgets QtOpenGL)

# The document model and geometry draw nothing: they include no header of the main
# window, the panels, the timeline or the layer widgets, nor any of Qt's widget modules.
# The model is the format library, all of src/document, and the parts of model classes
# that live in favels_core beside them (Cel_lookup.cpp, ShaderProperties_shader.cpp, ...).
set(FAVELS_RULE_model_FILES ${FAVELS_FORMAT_GLOBS} src/document/* src/layers/ShaderProperties_* src/geometry/*)
set(FAVELS_RULE_model_HEADERS
  src/mainwindow/*
  src/panels/*
  src/animation/Timeline*.h
  src/animation/ZwScrubTable.h
  src/animation/LoopletTable.h
  src/animation/PreviewWindow.h
  src/animation/AnimationSettingsDialog.h
  src/layers/LayerItemDelegate.h
  src/layers/LayerModel.h
  src/layers/LayerPicker.h
  src/layers/LayerTree*.h
  src/layers/ZwDoubleClickLabel.h
  src/layers/*Widget.h
  src/layers/ZwDropButton.h
  src/layers/ZwLayerList.h
  src/layers/ZwLayerTree.h)
set(FAVELS_RULE_model_WIDGETS ON)
set(FAVELS_RULE_model_WHO "the document model or geometry")
set(FAVELS_RULE_model_WHAT "the interface's")

# Geometry reads the document, the view and the program through the DrawerContext
# its modes are bound to, never through the application object.
set(FAVELS_RULE_geometry_FILES src/geometry/*)
set(FAVELS_RULE_geometry_HEADERS src/document/Favels.h)
set(FAVELS_RULE_geometry_WHO "geometry")
set(FAVELS_RULE_geometry_WHAT "the application's")

# The renderer draws what it is handed: the canvas reaches the window and the
# commands through its CanvasHost.
set(FAVELS_RULE_render_FILES src/render/*)
set(FAVELS_RULE_render_HEADERS src/mainwindow/* src/commands/*)
set(FAVELS_RULE_render_WHO "the renderer")
set(FAVELS_RULE_render_WHAT "the main window's or a command's")

# The foundation serves the document and knows nothing of it.
set(FAVELS_RULE_foundation_FILES src/foundation/*)
set(FAVELS_RULE_foundation_HEADERS src/document/*)
set(FAVELS_RULE_foundation_WHO "the foundation")
set(FAVELS_RULE_foundation_WHAT "the document's")

# The files that a list of globs matches below root, as paths relative to it, sorted;
# a glob also matches in the folders below its own. A build is configured again when
# the files change.
function(favels_layer_files out root)
  list(TRANSFORM ARGN PREPEND ${root}/)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(configure CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE files RELATIVE ${root} ${configure} ${ARGN})
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# FAVELS_BASE_FILES, FAVELS_FORMAT_FILES and FAVELS_CORE_FILES below root.
macro(favels_layers root)
  favels_layer_files(FAVELS_BASE_FILES ${root} ${FAVELS_BASE_GLOBS})
  favels_layer_files(FAVELS_FORMAT_FILES ${root} ${FAVELS_FORMAT_GLOBS})
  favels_layer_files(FAVELS_CORE_FILES ${root} ${FAVELS_CORE_GLOBS})
  list(REMOVE_ITEM FAVELS_CORE_FILES ${FAVELS_BASE_FILES} ${FAVELS_FORMAT_FILES} ${FAVELS_CORE_EXCLUDED})
endmacro()
