# One static library per layer, its sources found by folder so that a new
# file never needs a central list. Layers link WHOLE_ARCHIVE: components and
# panels register themselves from their own .cpp, and a plain static link
# would drop those objects without a word.
function(tercet_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LAYERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer not yet written still links.
    set(sources ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  # Sources the build writes (the text keys) sit in a tree beside src.
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  # Vocabulary libraries, usable everywhere. Lower layers are linked once, by
  # the executable (tercet_link_layers), never layer to layer: a whole archive
  # linked twice defines everything twice.
  target_link_libraries(${name} PUBLIC fmt::fmt glm::glm Threads::Threads)
  foreach(layer IN LISTS L_LAYERS)
    add_dependencies(${name} ${layer})
  endforeach()
endfunction()

# Links the layers so that self-registrations survive.
function(tercet_link_layers target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
