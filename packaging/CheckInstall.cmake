# Installs the build into a scratch prefix and checks that every shipped file lands where
# desktops look for it, and that the installed game finds its assets beside its binary.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
include(GNUInstallDirs)
foreach(f ${CMAKE_INSTALL_BINDIR}/quillbop
          ${CMAKE_INSTALL_DATADIR}/quillbop/assets/settings.json
          ${CMAKE_INSTALL_DATADIR}/applications/com.quillbop.Quillbop.desktop
          ${CMAKE_INSTALL_DATADIR}/metainfo/com.quillbop.Quillbop.metainfo.xml
          ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/com.quillbop.Quillbop.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/com.quillbop.Quillbop.png
     head LIMIT 24 HEX)
# PNG signature, then the IHDR size 256 x 256.
if(NOT head MATCHES "^89504e470d0a1a0a0000000d4948445200000100")
  message(FATAL_ERROR "the icon is not a 256 px wide PNG: ${head}")
endif()
execute_process(COMMAND ${PREFIX}/${CMAKE_INSTALL_BINDIR}/quillbop --headless --max-seconds 1
                        --data-dir ${PREFIX}/check-data --config-dir ${PREFIX}/check-config
                        --trace ${PREFIX}/check-trace.jsonl
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run: ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
