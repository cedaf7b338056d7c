# Scene files: reading, checking and building a large scene.
parking_add_bench(scene_load_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine/scene/scene_load_bench.cpp
  LIBS engine_scene engine_runtime)
