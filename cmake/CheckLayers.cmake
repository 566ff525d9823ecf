# Fails when a file includes a header of a layer above its own (cmake/Layers.cmake):
#   a favels_base file includes a quoted header that is not favels_base;
#   a favels_format file one that is neither favels_format nor favels_base;
#   a file of the document model or geometry a header of the main window, the panels,
#   the timeline or the layer widgets, or one of Qt's widget modules;
#   a render file a header of the main window or the commands;
#   a foundation file a header of the document.
# Run as: cmake -DSOURCE_DIR=<tree> -DQT_INCLUDE_DIR=<Qt's include folder> -P CheckLayers.cmake
# Quoted includes are looked up below <tree>/src, then <tree>, as the compiler does.
cmake_minimum_required(VERSION 3.20)
foreach(var SOURCE_DIR QT_INCLUDE_DIR)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "CheckLayers: ${var} is not a folder: '${${var}}'")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
favels_layers(${SOURCE_DIR})
foreach(rule ${FAVELS_INCLUDE_RULES})
  favels_layer_files(${rule}_files ${SOURCE_DIR} ${FAVELS_RULE_${rule}_FILES})
  favels_layer_files(${rule}_barred ${SOURCE_DIR} ${FAVELS_RULE_${rule}_HEADERS})
endforeach()

# <QWidget>, <QtWidgets>, <QtWidgets/QWidget>, <qwidget.h>, ... for every widget module.
set(widget_headers)
foreach(module ${FAVELS_WIDGET_MODULES})
  file(GLOB headers RELATIVE ${QT_INCLUDE_DIR}/${module} ${QT_INCLUDE_DIR}/${module}/*)
  if(NOT headers)
    message(FATAL_ERROR "CheckLayers: no headers of ${module} in ${QT_INCLUDE_DIR}")
  endif()
  list(APPEND widget_headers ${module} ${headers})
  list(TRANSFORM headers PREPEND ${module}/)
  list(APPEND widget_headers ${headers})
endforeach()

# The tree's file that a quoted include names, relative to the tree.
function(resolve_include out name)
  if(EXISTS ${SOURCE_DIR}/src/${name})
    set(name src/${name})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

set(violations)
function(violation file text)
  set(violations ${violations} "${file}: ${text}" PARENT_SCOPE)
endfunction()

set(checked ${FAVELS_BASE_FILES} ${FAVELS_FORMAT_FILES})
foreach(rule ${FAVELS_INCLUDE_RULES})
  list(APPEND checked ${${rule}_files})
endforeach()
list(REMOVE_DUPLICATES checked)
foreach(file ${checked})
  set(rules)
  foreach(rule ${FAVELS_INCLUDE_RULES})
    if(file IN_LIST ${rule}_files)
      list(APPEND rules ${rule})
    endif()
  endforeach()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      resolve_include(header ${CMAKE_MATCH_1})
      if(file IN_LIST FAVELS_BASE_FILES AND NOT header IN_LIST FAVELS_BASE_FILES)
        violation(${file} "favels_base includes ${header}, which is not favels_base")
      elseif(file IN_LIST FAVELS_FORMAT_FILES AND NOT header IN_LIST FAVELS_FORMAT_FILES
             AND NOT header IN_LIST FAVELS_BASE_FILES)
        violation(${file} "favels_format includes ${header}, which is neither favels_format nor favels_base")
      endif()
      foreach(rule ${rules})
        if(header IN_LIST ${rule}_barred)
          violation(${file} "${FAVELS_RULE_${rule}_WHO} includes ${FAVELS_RULE_${rule}_WHAT} ${header}")
        endif()
      endforeach()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      foreach(rule ${rules})
        if(FAVELS_RULE_${rule}_WIDGETS AND CMAKE_MATCH_1 IN_LIST widget_headers)
          violation(${file} "${FAVELS_RULE_${rule}_WHO} includes Qt's widget header <${CMAKE_MATCH_1}>")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer check: ${count} include(s) reach a layer above their own:\n  ${text}\n"
                      "(cmake/Layers.cmake lists the layers)")
endif()
