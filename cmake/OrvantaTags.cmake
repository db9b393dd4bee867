# orvanta_tag_rows(<name> <file>) enters a JSON array of tag rows, the output of a custom command in the same folder,
# for resources/tags to join into tagging.json. It makes the target <name>_tag_rows; a target that uses other outputs
# of the same command must depend on that one, or the command could run twice at once.
function(orvanta_tag_rows name file)
    add_custom_target(${name}_tag_rows DEPENDS "${file}")
    set_property(GLOBAL APPEND PROPERTY ORVANTA_TAG_ROW_FILES "${file}")
    set_property(GLOBAL APPEND PROPERTY ORVANTA_TAG_ROW_TARGETS ${name}_tag_rows)
endfunction()
