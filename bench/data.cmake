# The rank book's star sums on a full store, in memory and on disk.
parking_add_bench(data_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/data/rank_book_bench.cpp
  LIBS game_data game_registry engine_platform)
