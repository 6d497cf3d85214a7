# The gallery in every language the game ships: each run pictures every
# screen and fails on a missing text or sprite, a character no font has, or
# text beyond its box. The pictures stay under the build folder for a look.
if(TARGET gallery)
  file(GLOB gallery_languages LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/content/texts
       CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/texts/*)
  foreach(language IN LISTS gallery_languages)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/content/texts/${language})
      continue()
    endif()
    add_test(NAME gallery.${language}
             COMMAND gallery ${CMAKE_BINARY_DIR}/pictures/gallery/${language} ${language})
    set_tests_properties(gallery.${language} PROPERTIES LABELS gallery TIMEOUT 300
                         ENVIRONMENT SDL_AUDIODRIVER=dummy)
  endforeach()
endif()
