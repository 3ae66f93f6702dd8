# kelvane_add_game(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir>)
# Packs <dir>/GRP.manifest and <dir>/SCR.manifest with kelvane-tool into GRP.IFP and
# SCR.IFP in OUTPUT_DIR (script sources listed in a manifest are assembled on the way).
function(kelvane_add_game target)
    cmake_parse_arguments(GAME "" "SOURCE_DIR;OUTPUT_DIR" "" ${ARGN})
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${GAME_SOURCE_DIR}/*)
    set(outputs)
    foreach(archive GRP SCR)
        if(EXISTS ${GAME_SOURCE_DIR}/${archive}.manifest)
            add_custom_command(
                OUTPUT ${GAME_OUTPUT_DIR}/${archive}.IFP
                COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_OUTPUT_DIR}
                COMMAND kelvane-tool pack ${GAME_SOURCE_DIR}/${archive}.manifest
                        -o ${GAME_OUTPUT_DIR}/${archive}.IFP
                DEPENDS kelvane-tool ${inputs}
                COMMENT "Packing ${archive}.IFP of ${target}"
                VERBATIM)
            list(APPEND outputs ${GAME_OUTPUT_DIR}/${archive}.IFP)
        endif()
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
