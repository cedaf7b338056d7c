# Frame rate of a mission-sized scene in a window (run under xvfb-run with LP_NUM_THREADS=2),
# and the renderer's own CPU work for it.
parking_add_bench(render_frame_bench
  SOURCES render/render_frame_bench.cpp render/bench_scene.cpp
  LIBS engine_render engine_runtime)
