# Packs content/ and the bakes into the app's assets folder, last of the
# content steps. The packer is incremental: it rebuilds only the bundles whose
# inputs changed and rewrites only files whose bytes differ, so it may run
# whenever anything it reads might have changed.
file(GLOB_RECURSE tercet_pack_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/templates/*.json
  ${CMAKE_CURRENT_LIST_DIR}/config/*.json
  ${CMAKE_CURRENT_LIST_DIR}/art/pages.json
  ${CMAKE_CURRENT_LIST_DIR}/texts/*.json
  ${CMAKE_CURRENT_LIST_DIR}/clips/*.json)
get_property(tercet_content_steps GLOBAL PROPERTY TERCET_CONTENT_STEPS)
set(tercet_pack_state ${TERCET_BAKE_DIR}/pack)
set(tercet_pack_stamp ${tercet_pack_state}/packed.stamp)
tercet_content_tool(tercet_packer_tool packer)
add_custom_command(
  OUTPUT ${tercet_pack_stamp} ${TERCET_APP_DIR}/assets/resources.json
  COMMAND ${tercet_packer_tool} --content ${CMAKE_CURRENT_LIST_DIR} --bake ${TERCET_BAKE_DIR}
    --out ${TERCET_APP_DIR}/assets --state ${tercet_pack_state} --jobs 3
  COMMAND ${CMAKE_COMMAND} -E touch ${tercet_pack_stamp}
  DEPENDS ${tercet_packer_tool} ${tercet_pack_sources} ${tercet_content_steps}
  COMMENT "Packing assets"
  VERBATIM)
add_custom_target(pack_assets ALL DEPENDS ${tercet_pack_stamp})
add_dependencies(tercet pack_assets)
