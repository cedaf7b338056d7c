# Laying out and drawing screen elements headless.
parking_add_bench(gui_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gui/screen_layout_bench.cpp
  LIBS engine_gui engine_runtime)
