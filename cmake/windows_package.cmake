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
set(desktop_define "")
if(TARGET varnock_win32)
    list(APPEND programs varnock_win32)
    set(desktop_define "!define DESKTOP_PROGRAM \"$<TARGET_FILE_NAME:varnock_win32>\"\n")
endif()
set(program_files)
set(staged_programs)
set(names)
foreach(program IN LISTS programs)
    list(APPEND program_files $<TARGET_FILE:${program}>)
    list(APPEND staged_programs ${stage}/$<TARGET_FILE_NAME:${program}>)
    list(APPEND names $<TARGET_FILE_NAME:${program}>)
endforeach()
# Named so that Windows opens them with a text editor. The programs are linked statically, so
# the licences of the libraries in them go along.
set(documents ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/data/windows/THIRD-PARTY-NOTICES.txt)
list(APPEND names README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
set(sources ${program_files} ${documents})

set(copy_commands)
set(install_lines)
set(remove_lines)
foreach(source name IN ZIP_LISTS sources names)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${source} ${stage}/${name})
    string(APPEND install_lines "    File \"${stage}/${name}\"\n")
    string(APPEND remove_lines "    Delete \"$INSTDIR\\${name}\"\n")
endforeach()
set(files_list ${package_folder}/files.nsh)
file(GENERATE OUTPUT ${files_list} CONTENT
     "; Made by the build: the files the installer installs and the uninstaller removes.
${desktop_define}!macro INSTALL_FILES
${install_lines}!macroend
!macro REMOVE_FILES
${remove_lines}!macroend
")

# The picture beside the installer's last page: the icon on white, as a bitmap of the size and
# kind NSIS shows there.
find_program(CONVERT convert REQUIRED)
set(finish_icon ${package_folder}/finish-icon.png)
set(finish_picture ${package_folder}/finish.bmp)
set(svg ${PROJECT_SOURCE_DIR}/data/${VARNOCK_APP_ID}.svg)
add_custom_command(
    OUTPUT ${finish_picture}
    COMMAND ${RSVG_CONVERT} -w 128 -h 128 -o ${finish_icon} ${svg}
    COMMAND ${CONVERT} -size 164x314 xc:white ${finish_icon} -gravity center -composite
            BMP3:${finish_picture}
    DEPENDS ${svg}
    COMMENT "Drawing the installer's picture from ${VARNOCK_APP_ID}.svg"
    VERBATIM)

set(nsis_script ${PROJECT_SOURCE_DIR}/data/windows/varnock.nsi)
set(version_numbers ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
add_custom_command(
    OUTPUT ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    ${copy_commands}
    # Release builds have no debug information, but the static runtime's symbols are many.
    COMMAND ${CMAKE_STRIP} ${staged_programs}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION_NUMBERS=${version_numbers}
            -DFILES=${files_list} -DICON=${VARNOCK_ICON} -DFINISH_PICTURE=${finish_picture}
            -DOUTFILE=${VARNOCK_WINDOWS_INSTALLER} ${nsis_script}
    COMMAND ${CMAKE_COMMAND} -E chdir ${package_folder}
            ${CMAKE_COMMAND} -E tar cf ${VARNOCK_WINDOWS_ZIP} --format=zip Varnock
    DEPENDS ${program_files} ${documents} ${nsis_script} ${files_list} ${VARNOCK_ICON}
            ${finish_picture}
    COMMENT "Building Varnock's installer and portable zip for Windows"
    VERBATIM)
add_custom_target(windows-package DEPENDS ${VARNOCK_WINDOWS_INSTALLER} ${VARNOCK_WINDOWS_ZIP})
