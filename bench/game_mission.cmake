# The mission scenes as the game runs them: loading every car's car park, and one headless frame
# of a running mission driven by the autopilot.
parking_add_bench(game_mission_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/mission/mission_bench.cpp
  LIBS game_registry engine)
add_dependencies(game_mission_bench parking_content)
