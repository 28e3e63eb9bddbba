# The hardening Debian builds its own packages with, as dpkg-buildflags gives it: fortified C
# library calls, the stack protector, and relocations made read-only and bound at start. The
# build type keeps its own optimisation and debug flags. Sanitizer and fuzzer builds bring their
# own instrumentation, and Windows builds have no dpkg.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS OR WIN32 OR VARNOCK_SANITIZE OR VARNOCK_FUZZ)
    return()
endif()
foreach(variable IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${variable}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9sg]?|g)$")
    if(variable STREQUAL LDFLAGS)
        add_link_options(${flags})
    else()
        add_compile_options(${flags})
    endif()
endforeach()
