# The SDL window and event pump (engine_window): SDL and libepoxy stay inside.
parking_add_library(engine_window
  SOURCES
    sdl_event_translator.cpp
    window.cpp
  PUBLIC_LIBS engine_render
  PRIVATE_LIBS SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})
# Input events go to the input service once it exists.
if(TARGET engine_input)
  target_link_libraries(engine_window PUBLIC engine_input)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/../input/input.h)
    target_compile_definitions(engine_window PRIVATE PARKING_WINDOW_FEEDS_INPUT=1)
  endif()
endif()
