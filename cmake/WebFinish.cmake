# Finishes a browser build in OUT (cmake -P, after the link): copies the manifest and the app
# icons beside the page, writes the download sizes into the page, and writes the service
# worker with a version made from the hashes of everything it caches, so every change of any
# file is a new version and a phone never mixes two builds.
cmake_minimum_required(VERSION 3.25)
foreach(icon icon-192.png icon-512.png icon-maskable-512.png)
  file(COPY_FILE ${ICONS}/${icon} ${OUT}/${icon} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${WEB}/manifest.webmanifest ${OUT}/manifest.webmanifest ONLY_IF_DIFFERENT)

file(SIZE ${OUT}/quillbop.wasm QB_WASM_BYTES)
file(SIZE ${OUT}/quillbop.data QB_DATA_BYTES)
file(READ ${OUT}/quillbop.html page)
string(REPLACE "@QB_WASM_BYTES@" "${QB_WASM_BYTES}" page "${page}")
string(REPLACE "@QB_DATA_BYTES@" "${QB_DATA_BYTES}" page "${page}")
file(WRITE ${OUT}/quillbop.html "${page}")

set(QB_CACHED_FILES quillbop.html quillbop.js quillbop.wasm quillbop.data manifest.webmanifest
                    icon-192.png icon-512.png icon-maskable-512.png)
set(hashes "")
set(list "")
foreach(f ${QB_CACHED_FILES})
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${f}:${h}\n")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 QB_BUILD_VERSION)
set(QB_CACHED_LIST "${list}")
configure_file(${WEB}/sw.js ${OUT}/sw.js @ONLY)
message(STATUS "Browser build ${QB_BUILD_VERSION}")
