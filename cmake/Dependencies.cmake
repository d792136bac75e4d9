# Third-party libraries, all from Debian. The web check sees only header-only ones,
# staged into the build tree so that emcc never searches the host's /usr/include.
add_library(qb_deps_engine INTERFACE)
add_library(qb_deps_platform INTERFACE)
add_library(qb_deps_app INTERFACE)
add_library(qb_deps_audio_tools INTERFACE)
add_library(qb_deps_server INTERFACE)

if(QB_WEB_CHECK OR QB_WEB)
  set(stage ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${stage})
  # OpenAL comes with Emscripten. Header-only libraries come from the host; the compiled ones
  # from the host for the compile check, from the emcc-built prefix for the real build.
  set(qb_host_headers nlohmann glm fmt stb CLI)
  if(QB_WEB_CHECK)
    list(APPEND qb_host_headers sodium sodium.h aubio sqlite3.h gif_lib.h)
  endif()
  foreach(h ${qb_host_headers})
    if(NOT EXISTS ${stage}/${h})
      file(CREATE_LINK /usr/include/${h} ${stage}/${h} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(qb_deps_engine SYSTEM INTERFACE ${stage})
  target_compile_definitions(qb_deps_engine INTERFACE FMT_HEADER_ONLY GLM_FORCE_SILENT_WARNINGS)
  target_compile_options(qb_deps_engine INTERFACE -Wno-deprecated-experimental-coroutine)
  if(QB_WEB)
    set(QB_WEB_DEPS_PREFIX "$ENV{HOME}/.cache/quillbop-web/prefix" CACHE PATH
        "Where scripts/build-web-deps.sh put the emcc-built libraries")
    if(DEFINED ENV{QB_WEB_DEPS})
      set(QB_WEB_DEPS_PREFIX "$ENV{QB_WEB_DEPS}/prefix")
    endif()
    foreach(lib sodium aubio gif sqlite3)
      if(NOT EXISTS ${QB_WEB_DEPS_PREFIX}/lib/lib${lib}.a)
        message(FATAL_ERROR "lib${lib}.a not in ${QB_WEB_DEPS_PREFIX}: run scripts/build-web-deps.sh")
      endif()
    endforeach()
    target_include_directories(qb_deps_platform SYSTEM INTERFACE ${QB_WEB_DEPS_PREFIX}/include)
    target_link_libraries(qb_deps_platform INTERFACE
      ${QB_WEB_DEPS_PREFIX}/lib/libsodium.a ${QB_WEB_DEPS_PREFIX}/lib/libaubio.a
      ${QB_WEB_DEPS_PREFIX}/lib/libgif.a ${QB_WEB_DEPS_PREFIX}/lib/libsqlite3.a)
    target_link_options(qb_deps_engine INTERFACE -lopenal)
  endif()
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# Sound: OpenAL Soft (output), stb_vorbis (decoding, header only), aubio (beat detection),
# libvorbis (encoding the generated sounds at build time).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
if(NOT EXISTS /usr/include/stb/stb_vorbis.h)
  message(FATAL_ERROR "stb_vorbis not found: install libstb-dev")
endif()

target_link_libraries(qb_deps_engine INTERFACE fmt::fmt nlohmann_json::nlohmann_json glm::glm
                                               PkgConfig::OPENAL)
# Local game services keep their boards in SQLite; the GIF recorder writes through giflib.
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
find_package(GIF REQUIRED)

target_link_libraries(qb_deps_platform INTERFACE PkgConfig::SODIUM PkgConfig::AUBIO
                                                 PkgConfig::SQLITE GIF::GIF)
target_link_libraries(qb_deps_audio_tools INTERFACE PkgConfig::VORBISENC)
target_link_libraries(qb_deps_app INTERFACE CLI11::CLI11)
# The network game service: libcurl in the game; cpp-httplib and hiredis in the game server.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
target_link_libraries(qb_deps_platform INTERFACE PkgConfig::CURL)
target_link_libraries(qb_deps_server INTERFACE PkgConfig::HTTPLIB PkgConfig::HIREDIS
                                               PkgConfig::SODIUM nlohmann_json::nlohmann_json)
