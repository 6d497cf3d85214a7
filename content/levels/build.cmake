# The level set: the compact source here is packed into encrypted level
# files, named as the game looks them up ("level12", "Diff_level12", ...).
file(GLOB level_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt ${CMAKE_CURRENT_LIST_DIR}/*.json)
set(level_settings ${CMAKE_SOURCE_DIR}/content/config/settings.json)
set(level_stamp ${TERCET_BAKE_DIR}/levels.stamp)
tercet_content_tool(tercet_level_tool level-tool)
add_custom_command(OUTPUT ${level_stamp}
  COMMAND ${tercet_level_tool} pack --levels ${CMAKE_CURRENT_LIST_DIR} --settings ${level_settings}
    --out ${TERCET_BAKE_DIR}/levels --stamp ${level_stamp}
  DEPENDS ${tercet_level_tool} ${level_sources} ${level_settings}
  COMMENT "Packing the level set"
  VERBATIM)
add_custom_target(content_levels ALL DEPENDS ${level_stamp})
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS ${level_stamp})
