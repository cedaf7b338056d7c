# The mission scene Carpark_Common drawn in a window, frames per second with the buffer swap
# (run under xvfb-run with LP_NUM_THREADS=2).
parking_add_bench(game_mission_render_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/mission/mission_render_bench.cpp
  LIBS game_registry engine engine_window)
add_dependencies(game_mission_render_bench parking_content)
