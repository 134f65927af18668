# The checks of the release (the i686 build) that need no running, run by the native ctest after
# the Windows presets are built (scripts/test builds them and both installers first); each is
# skipped while what it reads has not been built. The build folders are those the stand-in's
# export check reads (tools/lumivox-standin).
set(check ${PROJECT_SOURCE_DIR}/packaging/check-release)
set(release ${PARLINO_WIN32_BUILD_DIR})
add_test(NAME release_i686_imports
         COMMAND ${check} imports i686-w64-mingw32-objdump
                 ${release}/src/platform/win32/Parlino.exe)
add_test(NAME release_i686_speech_exports
         COMMAND ${check} speech i686-w64-mingw32-objdump ${release}/src/platform/win32/Parlino.exe
                 ${release}/tools/lumivox-standin/LumivoxExt.dll)
add_test(NAME release_i686_installer_files
         COMMAND ${check} msi ${release}/package/Parlino-${PROJECT_VERSION}.msi
                 ${PARLINO_WIN64_BUILD_DIR}/package/Parlino-${PROJECT_VERSION}-x64.msi)
set_tests_properties(release_i686_imports release_i686_speech_exports
                     release_i686_installer_files PROPERTIES SKIP_RETURN_CODE 77 LABELS release)
