# Texts ship as they are written; this step refuses them when textcheck finds
# a missing, extra or duplicate key, a placeholder that differs from English,
# broken JSON or a character none of the game's fonts can draw.
file(GLOB tercet_text_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/strings.json)
set(tercet_texts_stamp ${TERCET_BAKE_DIR}/texts/checked.stamp)
tercet_content_tool(tercet_textcheck_tool textcheck)
add_custom_command(
  OUTPUT ${tercet_texts_stamp}
  COMMAND ${tercet_textcheck_tool} ${CMAKE_CURRENT_LIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TERCET_BAKE_DIR}/texts
  COMMAND ${CMAKE_COMMAND} -E touch ${tercet_texts_stamp}
  DEPENDS ${tercet_textcheck_tool} ${tercet_text_tables} ${CMAKE_CURRENT_LIST_DIR}/keys.txt
  COMMENT "Checking the text tables"
  VERBATIM)
add_custom_target(texts ALL DEPENDS ${tercet_texts_stamp})
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS ${tercet_texts_stamp})
