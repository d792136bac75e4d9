# The browser build: the same libraries as the desktop, the browser backend (HTML5 events and
# a WebGL2 context) with the same GL renderer, and the data packed into a preload file. The
# sounds and images that our tools generate come from a native build's output folder.
set(QB_HOST_GENERATED_ASSETS "${PROJECT_SOURCE_DIR}/build/release/generated-assets" CACHE PATH
    "Generated assets of a native build (make build-release makes them)")
if(NOT EXISTS ${QB_HOST_GENERATED_ASSETS})
  message(FATAL_ERROR "${QB_HOST_GENERATED_ASSETS} is missing: build the release preset first")
endif()
get_filename_component(qb_generated_parent ${QB_HOST_GENERATED_ASSETS} DIRECTORY)
set(QB_HOST_GENERATED_SKINS "${qb_generated_parent}/generated-skins" CACHE PATH
    "Generated skin images of a native build")
if(NOT EXISTS ${QB_HOST_GENERATED_SKINS})
  message(FATAL_ERROR "${QB_HOST_GENERATED_SKINS} is missing: build the native generators first")
endif()
set(QB_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

file(GLOB_RECURSE qb_app_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp)
list(FILTER qb_app_srcs EXCLUDE REGEX ".*/src/app/(main\\.cpp|web/.*)$")
add_library(qb_app STATIC ${qb_app_srcs})
target_include_directories(qb_app PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(qb_app PUBLIC qb_game qb_deps_app)
target_compile_definitions(qb_app PUBLIC QB_ASSETS_DIR="/assets" QB_VERSION="${PROJECT_VERSION}"
                                         QB_GENERATED_ASSETS_DIR="/generated"
                                         QB_GENERATED_SKINS_DIR="/skins")

file(GLOB_RECURSE qb_web_backend_srcs CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/engine/backend/web/*.cpp
     ${PROJECT_SOURCE_DIR}/src/engine/render/gl/*.cpp)
add_library(qb_web_backend STATIC ${qb_web_backend_srcs})
target_link_libraries(qb_web_backend PUBLIC qb_engine)
target_include_directories(qb_web_backend SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/host-headers/stb)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/engine/render/gl/StbImplementations.cpp
                            PROPERTIES COMPILE_OPTIONS "-w")

add_executable(quillbop ${PROJECT_SOURCE_DIR}/src/app/web/main.cpp)
set_target_properties(quillbop PROPERTIES SUFFIX ".html")
target_link_libraries(quillbop PRIVATE qb_app qb_web_backend)
target_link_options(quillbop PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_RUNTIME_METHODS=ccall -sMINIFY_HTML=0 -lidbfs.js -sFETCH=1
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
  # SHELL: keeps the repeated flag from being merged into one.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${QB_HOST_GENERATED_ASSETS}@/generated"
  "SHELL:--preload-file ${QB_HOST_GENERATED_SKINS}@/skins"
  "SHELL:--preload-file ${QB_WEB_FONT}@${QB_WEB_FONT}")
set_property(TARGET quillbop APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html)
