# Bakes the scores into Ogg clips and their index. audio.json is written last,
# so it stamps a complete bake for the packer.
file(GLOB tercet_audio_scores CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.score)
set(tercet_audio_stamp ${TERCET_BAKE_DIR}/audio/audio.json)
tercet_content_tool(tercet_synth_tool synth)
add_custom_command(
  OUTPUT ${tercet_audio_stamp}
  COMMAND ${tercet_synth_tool} ${CMAKE_CURRENT_LIST_DIR} ${TERCET_BAKE_DIR}/audio
  DEPENDS ${tercet_synth_tool} ${tercet_audio_scores}
  COMMENT "Synthesising audio"
  VERBATIM)
add_custom_target(audio ALL DEPENDS ${tercet_audio_stamp})
set_property(GLOBAL APPEND PROPERTY TERCET_CONTENT_STEPS ${tercet_audio_stamp})
