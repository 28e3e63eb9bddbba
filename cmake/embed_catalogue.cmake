# Compiles a .po catalogue and writes it as a C++ array of bytes, for a program that carries its
# catalogue inside: cmake -DMSGFMT=... -DPO=... -DOUTPUT=... -DNAME=... -P embed_catalogue.cmake
execute_process(COMMAND ${MSGFMT} --check -o ${OUTPUT}.mo ${PO} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgfmt could not compile ${PO}")
endif()
file(READ ${OUTPUT}.mo hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 16 bytes, for a readable file.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
     "// Made by the build from ${PO}.\n"
     "#include <cstddef>\n\n"
     "extern const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
     "extern const std::size_t ${NAME}_SIZE = sizeof ${NAME};\n")
file(REMOVE ${OUTPUT}.mo)
file(RENAME ${OUTPUT}.new ${OUTPUT})
