# Pictures: artbake draws every recipe under content/art into
# ${TERCET_BAKE_DIR}/art (sprites/, textures/, sprites.json). It runs again only
# when a file here or the tool itself changed, and inside a run it redraws only
# the pictures whose expanded source changed.
file(GLOB_RECURSE tercet_art_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.svg ${CMAKE_CURRENT_LIST_DIR}/*.json)
set(tercet_art_out ${TERCET_BAKE_DIR}/art)
tercet_content_tool(tercet_artbake_tool artbake)
add_custom_command(
  OUTPUT ${tercet_art_out}/.stamp
  COMMAND ${tercet_artbake_tool} ${CMAKE_CURRENT_LIST_DIR} ${tercet_art_out}
  DEPENDS ${tercet_artbake_tool} ${tercet_art_sources}
  COMMENT "Baking pictures"
  VERBATIM)
add_custom_target(art ALL DEPENDS ${tercet_art_out}/.stamp)
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS ${tercet_art_out}/.stamp)
