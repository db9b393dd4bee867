# orvanta_helper_program(<name> <source> LINKS ...) makes the deliverable <name>64, one of the two small programs that
# ship beside the product.
function(orvanta_helper_program name source)
    orvanta_program(${name}64 SOURCES ${source} ${ARGN})
    set_target_properties(${name}64 PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ORVANTA_DIST_DIR}")
    add_dependencies(deliverables ${name}64)

    if(WIN32)
        configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/HelperProgramVersion.rc.in" Version.rc @ONLY)
        target_sources(${name}64 PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/Version.rc")
    endif()
endfunction()
