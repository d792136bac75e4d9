# The desktop window and GPU backend (SDL2 + OpenGL ES 3.0), its packaging and its checks
# (the icon and the renderer check are drawn by tools/CMakeLists.txt).
# Only the game's executable links it; the portable libraries and their tests never see SDL.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QB_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(QB_GLES REQUIRED IMPORTED_TARGET glesv2 egl)
find_path(QB_STB_INCLUDE stb_truetype.h PATH_SUFFIXES stb REQUIRED)

file(GLOB_RECURSE qb_backend_srcs CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/engine/backend/*.cpp
     ${PROJECT_SOURCE_DIR}/src/engine/render/gl/*.cpp)
list(FILTER qb_backend_srcs EXCLUDE REGEX ".*/src/engine/backend/web/.*")
add_library(qb_backend STATIC ${qb_backend_srcs})
target_include_directories(qb_backend SYSTEM PRIVATE ${QB_STB_INCLUDE})
target_link_libraries(qb_backend PUBLIC qb_engine PRIVATE PkgConfig::QB_SDL2 PkgConfig::QB_GLES)
# Third-party code compiled in one unit: its own warnings and checks are not ours to fix.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/engine/render/gl/StbImplementations.cpp
                            PROPERTIES COMPILE_OPTIONS "-w;-fno-sanitize=all")
target_link_libraries(quillbop PRIVATE qb_backend)

include(GNUInstallDirs)
install(TARGETS quillbop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillbop/assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.quillbop.Quillbop.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.quillbop.Quillbop.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Checks of what is shipped: the desktop entry, the AppStream data and an installed tree.
find_program(QB_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(QB_APPSTREAMCLI appstreamcli)
if(QB_DESKTOP_FILE_VALIDATE)
  add_test(NAME packaging.desktop_file
           COMMAND ${QB_DESKTOP_FILE_VALIDATE}
                   ${PROJECT_SOURCE_DIR}/packaging/com.quillbop.Quillbop.desktop)
  set_tests_properties(packaging.desktop_file PROPERTIES LABELS packaging)
endif()
if(QB_APPSTREAMCLI)
  add_test(NAME packaging.metainfo
           COMMAND ${QB_APPSTREAMCLI} validate --no-net
                   ${PROJECT_SOURCE_DIR}/packaging/com.quillbop.Quillbop.metainfo.xml)
  set_tests_properties(packaging.metainfo PROPERTIES LABELS packaging)
endif()
add_test(NAME packaging.install
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                 -P ${PROJECT_SOURCE_DIR}/packaging/CheckInstall.cmake)
set_tests_properties(packaging.install PROPERTIES LABELS packaging)
