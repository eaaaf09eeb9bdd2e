# Precompiled headers, one per kind of target, each built once and reused by every target of its
# kind: most of a library source's compile time here is parsing the Qt and standard headers.
#
#   nv_pch_core     targets that link Qt Core (and Gui) but not Widgets
#   nv_pch_widgets  targets that link Qt Widgets
#   nv_pch_tests    targets that link test_support (built with its options: see tests/support)
#
# nv_precompile_headers(), called once every folder is added, gives each target of the tree the
# header of its kind, judged from what it links; a target linking none of them gets none.
# Only headers found through the include path (<...>) go in, so the generated header names no
# folder of this tree and a second checkout builds from the same compiler cache.

set(nv_pch_core_headers
    <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <string>
    <string_view> <utility> <vector>
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
    <QPointer> <QRegularExpression> <QScopeGuard> <QSet> <QString> <QStringList> <QVariant>)
set(nv_pch_widgets_headers
    ${nv_pch_core_headers}
    <QAbstractItemModel> <QApplication> <QColor> <QFont> <QHeaderView> <QImage> <QKeyEvent>
    <QLabel> <QLineEdit> <QPainter> <QTimer> <QWidget>)
set(nv_pch_tests_headers
    ${nv_pch_widgets_headers}
    <gtest/gtest.h> <QTemporaryDir> <testsupport/PrintTo.h>)

# The owners: a one-line source each, built with the same flags as the targets they serve.
function(nv_add_pch_owners)
  set(source ${PROJECT_BINARY_DIR}/nv_pch.cpp)
  file(WRITE ${source}.new "// The precompiled headers' own source.\n")
  configure_file(${source}.new ${source} COPYONLY)
  add_library(nv_pch_core STATIC ${source})
  target_link_libraries(nv_pch_core PRIVATE Qt6::Core)
  add_library(nv_pch_widgets STATIC ${source})
  target_link_libraries(nv_pch_widgets PRIVATE Qt6::Widgets)
  add_library(nv_pch_tests STATIC ${source})
  target_link_libraries(nv_pch_tests PRIVATE test_support)
  foreach(kind core widgets tests)
    target_precompile_headers(nv_pch_${kind} PRIVATE ${nv_pch_${kind}_headers})
  endforeach()
endfunction()

# In <out>, every target that <target> links, directly or through the targets it links.
function(nv_linked_closure target out)
  set(seen ${${out}})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${property})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      # A private dependency of a static library shows as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "[$<>]" OR NOT TARGET ${lib} OR lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        nv_linked_closure(${lib} seen)
      endif()
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The targets defined in <dir> and the folders below it.
function(nv_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    nv_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(nv_precompile_headers)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  nv_add_pch_owners()
  nv_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^nv_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    set(linked "")
    nv_linked_closure(${target} linked)
    if(target STREQUAL "test_support")
      continue()
    elseif("test_support" IN_LIST linked)
      set(kind tests)
    elseif("Qt6::Widgets" IN_LIST linked)
      set(kind widgets)
    elseif("Qt6::Core" IN_LIST linked OR "Qt6::Gui" IN_LIST linked)
      set(kind core)
    else()
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM nv_pch_${kind})
  endforeach()
endfunction()
