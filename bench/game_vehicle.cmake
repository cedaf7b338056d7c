# The player car's own parts on top of the vehicle model: one headless frame of a car driven by
# the touch controls, with its behaviour, sound, light glows and the chase camera.
parking_add_bench(game_vehicle_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/vehicle/player_car_bench.cpp
  LIBS game_vehicle game_registry engine_platform)
