# Libraries of the project. Each folder of the layout is one library so that a newcomer finds a
# feature's code, and its build rule, by the folder name.

# The portable core: every behaviour of the add-in, standard library only. One library per
# folder, each linked only to the ones below it, so that an include the wrong way round fails to
# link (and scripts/check-layers.py names it):
#   base <- addin/host <- resources <- platform <- options <- addin/log <- import <- drawing <- addin
function(vellicor_core_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${VELLICOR_ROOT}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${VELLICOR_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

vellicor_core_library(vellicor_base FOLDERS base/com base/text)
vellicor_core_library(vellicor_host FOLDERS addin/host DEPENDS vellicor_base)
vellicor_core_library(vellicor_resources FOLDERS resources DEPENDS vellicor_base)
vellicor_core_library(vellicor_platform FOLDERS platform DEPENDS vellicor_host vellicor_resources)
vellicor_core_library(vellicor_options FOLDERS options DEPENDS vellicor_platform)
vellicor_core_library(vellicor_log FOLDERS addin/log DEPENDS vellicor_options)
vellicor_core_library(vellicor_import FOLDERS import DEPENDS vellicor_log)
vellicor_core_library(vellicor_drawing FOLDERS drawing DEPENDS vellicor_import)
vellicor_core_library(vellicor_addin
  FOLDERS addin addin/automation addin/com addin/commands addin/registration addin/ribbon
  DEPENDS vellicor_drawing)
# Everything above, for the backends, the tools and the tests.
add_library(vellicor_core INTERFACE)
target_link_libraries(vellicor_core INTERFACE vellicor_addin)

# The in-process platform backend (portable as well: it also runs under Wine).
file(GLOB VELLICOR_SIM_SOURCES CONFIGURE_DEPENDS ${VELLICOR_ROOT}/platform/sim/*.cpp)
if(WIN32)
  list(FILTER VELLICOR_SIM_SOURCES EXCLUDE REGEX "/posix/")
endif()
file(GLOB VELLICOR_SIM_POSIX_SOURCES CONFIGURE_DEPENDS ${VELLICOR_ROOT}/platform/sim/posix/*.cpp)
if(NOT WIN32)
  list(APPEND VELLICOR_SIM_SOURCES ${VELLICOR_SIM_POSIX_SOURCES})
endif()
add_library(vellicor_sim STATIC ${VELLICOR_SIM_SOURCES})
target_link_libraries(vellicor_sim PUBLIC vellicor_platform)

# Text measuring for the stand-in host: FreeType over metric-compatible fonts natively. The
# MinGW-w64 build has no FreeType and measures nothing: full texts and stated row heights.
set(VELLICOR_TEXTMETRICS_SOURCES ${VELLICOR_ROOT}/spreadsheet/textmetrics/FontFiles.cpp)
if(WIN32)
  list(APPEND VELLICOR_TEXTMETRICS_SOURCES ${VELLICOR_ROOT}/spreadsheet/textmetrics/NoMeasurer.cpp)
else()
  find_package(Freetype REQUIRED)
  list(APPEND VELLICOR_TEXTMETRICS_SOURCES ${VELLICOR_ROOT}/spreadsheet/textmetrics/FreeTypeMeasurer.cpp)
endif()
add_library(vellicor_textmetrics STATIC ${VELLICOR_TEXTMETRICS_SOURCES})
target_include_directories(vellicor_textmetrics PUBLIC ${VELLICOR_ROOT})
target_link_libraries(vellicor_textmetrics PUBLIC vellicor_base)
if(NOT WIN32)
  target_link_libraries(vellicor_textmetrics PRIVATE Freetype::Freetype)
endif()

# The stand-in spreadsheet host: workbook model, object-model face, number formats.
file(GLOB VELLICOR_SPREADSHEET_SOURCES CONFIGURE_DEPENDS
  ${VELLICOR_ROOT}/spreadsheet/model/*.cpp
  ${VELLICOR_ROOT}/spreadsheet/host/*.cpp
  ${VELLICOR_ROOT}/spreadsheet/numfmt/*.cpp
  ${VELLICOR_ROOT}/spreadsheet/formula/*.cpp)
add_library(vellicor_spreadsheet STATIC ${VELLICOR_SPREADSHEET_SOURCES})
target_link_libraries(vellicor_spreadsheet PUBLIC vellicor_platform vellicor_textmetrics)

# The reference companion: record decoder and JSON Lines writer (portable).
file(GLOB VELLICOR_COMPANION_SOURCES CONFIGURE_DEPENDS ${VELLICOR_ROOT}/tools/companion/*.cpp)
list(FILTER VELLICOR_COMPANION_SOURCES EXCLUDE REGEX "main\\.cpp$")
add_library(vellicor_companion STATIC ${VELLICOR_COMPANION_SOURCES})
target_link_libraries(vellicor_companion PUBLIC vellicor_import)

# The .xlsx reader of the stand-in host (its own build rules, with zlib).
if(EXISTS ${VELLICOR_ROOT}/spreadsheet/xlsx/CMakeLists.txt)
  add_subdirectory(${VELLICOR_ROOT}/spreadsheet/xlsx ${CMAKE_BINARY_DIR}/spreadsheet/xlsx)
endif()

# The Windows pieces: Win32 platform backend, COM server, host over IDispatch (MinGW-w64 only).
if(WIN32 AND EXISTS ${VELLICOR_ROOT}/platform/win32/CMakeLists.txt)
  add_subdirectory(${VELLICOR_ROOT}/platform/win32 ${CMAKE_BINARY_DIR}/platform/win32)
endif()

# The add-in library itself: the COM server DLL, its type library and resources (MinGW-w64 only).
if(WIN32 AND EXISTS ${VELLICOR_ROOT}/addin/win32/CMakeLists.txt)
  add_subdirectory(${VELLICOR_ROOT}/addin/win32 ${CMAKE_BINARY_DIR}/addin/win32)
endif()
