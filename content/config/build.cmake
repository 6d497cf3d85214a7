# The account settings ship as they are, read at run time from assets/config/.
set(tercet_settings_out ${TERCET_APP_DIR}/assets/config/settings.json)
add_custom_command(
  OUTPUT ${tercet_settings_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/settings.json ${tercet_settings_out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/settings.json
  COMMENT "Copying the settings"
  VERBATIM)
add_custom_target(settings ALL DEPENDS ${tercet_settings_out})
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS ${tercet_settings_out})
