# Runs the layer check (CHECK) on the tree in fixtures/layers, in which each rule is
# broken, and expects it to fail naming exactly these includes, and no allowed one.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DSOURCE_DIR=<tree> -DQT_INCLUDE_DIR=<dir> -P CheckLayersTest.cmake
set(expected
  "src/foundation/UtilStrings.cpp: favels_base includes src/document/Cel.h,"
  "src/foundation/UtilStrings.cpp: the foundation includes the document's src/document/Cel.h"
  "src/foundation/UtilClipboard.h: the foundation includes the document's src/document/Layer.h"
  "src/document/Cel.h: favels_format includes src/document/Favels.h,"
  "src/document/Favels.h: the document model or geometry includes the interface's src/mainwindow/MainWindow.h"
  "src/document/Favels.h: the document model or geometry includes Qt's widget header <QApplication>"
  "src/document/Layer.cpp: favels_format includes src/layers/ZwLayerTree.h,"
  "src/document/Layer.cpp: the document model or geometry includes the interface's src/layers/ZwLayerTree.h"
  "src/document/Layer.cpp: the document model or geometry includes Qt's widget header <QWidget>"
  "src/geometry/FavelDrawer.cpp: geometry includes the application's src/document/Favels.h"
  "src/geometry/FavelDrawer.cpp: the document model or geometry includes the interface's src/mainwindow/MainWindow.h"
  "src/geometry/FavelDrawer.cpp: the document model or geometry includes Qt's widget header <QtWidgets/QDialog>"
  "src/geometry/FavelDrawer.cpp: the document model or geometry includes Qt's widget header <QGLWidget>"
  "src/layers/ShaderProperties_shader.cpp: the document model or geometry includes Qt's widget header <QtWidgets>"
  "src/render/GLWidget.cpp: the renderer includes the main window's or a command's src/mainwindow/MainWindow.h"
  "src/render/GLWidget.cpp: the renderer includes the main window's or a command's src/commands/Akt.h")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DQT_INCLUDE_DIR=${QT_INCLUDE_DIR} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree that breaks its rules:\n${output}")
endif()
set(missing)
foreach(line ${expected})
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND missing "${line}")
  endif()
endforeach()
list(LENGTH expected count)
if(missing OR NOT output MATCHES "Layer check: ${count} include\\(s\\)")
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "The layer check did not report exactly the ${count} violations; missing:\n  ${missing}\n"
                      "It said:\n${output}")
endif()
