# Texts ship as they are written; this step refuses them when textcheck finds
# a missing, extra or duplicate key, a placeholder that differs from English,
# broken JSON or a character none of the game's fonts can draw.
file(GLOB texts_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/strings.json)
set(texts_stamp ${TERCET_BAKE_DIR}/texts/checked.stamp)
add_custom_command(OUTPUT ${texts_stamp}
  COMMAND textcheck ${CMAKE_CURRENT_LIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TERCET_BAKE_DIR}/texts
  COMMAND ${CMAKE_COMMAND} -E touch ${texts_stamp}
  DEPENDS textcheck ${texts_tables} ${CMAKE_CURRENT_LIST_DIR}/keys.txt
  COMMENT "Checking the text tables"
  VERBATIM)
add_custom_target(content_texts DEPENDS ${texts_stamp})
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS content_texts)
