# The Windows programs' icon, version block and manifest, from src/desktop/win32/varnock.rc:
# varnock_windows_resources(TARGET DESCRIPTION) gives a program all three, DESCRIPTION being
# what Windows shows as the file's description.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(VARNOCK_RESOURCE_FOLDER ${PROJECT_SOURCE_DIR}/src/desktop/win32)
set(VARNOCK_ICON_FOLDER ${PROJECT_BINARY_DIR}/generated/icon)
set(VARNOCK_ICON ${VARNOCK_ICON_FOLDER}/varnock.ico)

# The icon is drawn from the project's own SVG at the sizes Windows shows icons at, from the
# small icon at 100 % to the large one at 300 %; the 256-pixel one is kept as PNG, as Windows
# reads it and as a bitmap of that size would be too large.
set(svg ${PROJECT_SOURCE_DIR}/data/${VARNOCK_APP_ID}.svg)
set(commands)
set(bitmaps)
foreach(size IN ITEMS 16 20 24 32 40 48 64 256)
    set(png ${VARNOCK_ICON_FOLDER}/varnock-${size}.png)
    list(APPEND commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
    list(APPEND bitmaps ${png})
endforeach()
list(POP_BACK bitmaps largest)
add_custom_command(
    OUTPUT ${VARNOCK_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNOCK_ICON_FOLDER}
    ${commands}
    COMMAND ${ICOTOOL} -c -o ${VARNOCK_ICON} ${bitmaps} -r ${largest}
    DEPENDS ${svg}
    COMMENT "Drawing the Windows icon from ${VARNOCK_APP_ID}.svg"
    VERBATIM)
add_custom_target(varnock_icon DEPENDS ${VARNOCK_ICON})

# FILEVERSION and PRODUCTVERSION take four numbers.
set(version_numbers ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)

function(varnock_windows_resources target description)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    set(header ${folder}/program_resources.h)
    # The file's name is known only when the targets are generated.
    set(file_name $<TARGET_FILE_NAME:${target}>)
    configure_file(${VARNOCK_RESOURCE_FOLDER}/program_resources.h.in ${header}.in @ONLY)
    file(GENERATE OUTPUT ${header} INPUT ${header}.in)
    set(rc ${VARNOCK_RESOURCE_FOLDER}/varnock.rc)
    target_sources(${target} PRIVATE ${rc})
    # windres looks for the icon and the manifest where it looks for headers.
    target_include_directories(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:RC>:${folder};${VARNOCK_ICON_FOLDER};${VARNOCK_RESOURCE_FOLDER}>)
    # windres writes no list of what it read.
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
        ${header} ${VARNOCK_ICON} ${VARNOCK_RESOURCE_FOLDER}/varnock.manifest
        ${VARNOCK_RESOURCE_FOLDER}/control_ids.h)
    add_dependencies(${target} varnock_icon)
endfunction()
