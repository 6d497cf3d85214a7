if(TARGET synth_test)
  add_test(NAME synth COMMAND synth_test)
  set_tests_properties(synth PROPERTIES LABELS unit)
endif()
