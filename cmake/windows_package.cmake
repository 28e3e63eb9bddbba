# `ninja windows-package` in the cross build: the per-user installer (data/windows/varnock.nsi)
# and a portable zip of the same files, in package/ of the build folder.
find_program(MAKENSIS makensis REQUIRED)

set(package_folder ${PROJECT_BINARY_DIR}/package)
# The zip's one folder, which is also where the installer takes its files from.
set(stage ${package_folder}/Varnock)
set(package_name varnock-${PROJECT_VERSION}-windows-x64)
set(VARNOCK_WINDOWS_INSTALLER ${package_folder}/${package_name}-setup.exe)
set(VARNOCK_WINDOWS_ZIP ${package_folder}/${package_name}.zip)

# The package's files, each as its source and its name in the program's folder. No catalogue:
# the programs carry their texts.
set(programs varnock-cli)
if(TARGET varnock_win32)
    list(APPEND programs varnock_win32)
endif()
set(sources)
set(names)
foreach(program IN LISTS programs)
    list(APPEND sources $<TARGET_FILE:${program}>)
    list(APPEND names $<TARGET_FILE_NAME:${program}>)
endforeach()
# Named so that Windows opens them with a text editor.
list(APPEND sources ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
list(APPEND names README.txt LICENSE.txt)

set(copy_commands)
set(install_lines)
set(remove_lines)
foreach(source name IN ZIP_LISTS sources names)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${source} ${stage}/${name})
    string(APPEND install_lines "    File \"${stage}/${name}\"\n")
    string(APPEND remove_lines "    Delete \"$INSTDIR\\${name}\"\n")
endforeach()
set(files_list ${package_folder}/files.nsh)
set(desktop_define "")
if(TARGET varnock_win32)
    set(desktop_define "!define DESKTOP_PROGRAM \"$<TARGET_FILE_NAME:varnock_win32>\"\n")
endif()
file(GENERATE OUTPUT ${files_list} CONTENT
     "; Made by the build: the files the installer installs and the uninstaller removes.
${desktop_define}!macro INSTALL_FILES
${install_lines}!macroend
!macro REMOVE_FILES
${remove_lines}!macroend
")

set(nsis_script ${PROJECT_SOURCE_DIR}/data/windows/varnock.nsi)
set(version_numbers ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
list(TRANSFORM programs REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE program_files)
list(TRANSFORM programs REPLACE "(.+)" "${stage}/$<TARGET_FILE_NAME:\\1>"
     OUTPUT_VARIABLE staged_programs)
add_custom_command(
    OUTPUT ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    ${copy_commands}
    # Release builds have no debug information, but the static runtime's symbols are many.
    COMMAND ${CMAKE_STRIP} ${staged_programs}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION_NUMBERS=${version_numbers}
            -DFILES=${files_list} -DICON=${VARNOCK_ICON} -DOUTFILE=${VARNOCK_WINDOWS_INSTALLER}
            ${nsis_script}
    COMMAND ${CMAKE_COMMAND} -E chdir ${package_folder}
            ${CMAKE_COMMAND} -E tar cf ${VARNOCK_WINDOWS_ZIP} --format=zip Varnock
    DEPENDS ${program_files} ${nsis_script} ${files_list} ${VARNOCK_ICON}
            ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Building Varnock's installer and portable zip for Windows"
    VERBATIM)
add_custom_target(windows-package DEPENDS ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP})
