parking_add_bench(core_frame_bench
  SOURCES core/frame_bench.cpp
  LIBS engine_core engine_runtime)
