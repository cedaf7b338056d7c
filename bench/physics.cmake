# Physics and car model: a fixed step of a mission-sized world, one car alone, and plain Bullet
# stepping the same world as the floor.
parking_add_bench(physics_world_bench
  SOURCES physics_world_bench.cpp
  LIBS engine_vehicle engine_physics engine_scene engine_core engine_runtime)
parking_add_bench(physics_bullet_floor_bench
  SOURCES physics_bullet_floor_bench.cpp
  LIBS bullet_iface)
