# The battle-frame benchmark and its census draw the demo data set's level, which the build writes
# once into its folder (tools/demodata).
foreach(bench battle_frame battle_frame_census)
  gh2_bench(${bench} DEPS gh2_battlegen gh2_battle_run gh2_view gh2_display gh2_platform_window ${CMAKE_DL_LIBS})
  gh2_embed_light_bitmaps(${bench})
  # Relative to the benchmark's folder: no checkout's path in the compile, so other clones hit the cache.
  set_property(SOURCE ${bench}.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               "GH2_DEMODATA_HOME=\"$<PATH:RELATIVE_PATH,${CMAKE_BINARY_DIR}/demodata,${CMAKE_CURRENT_BINARY_DIR}>\"")
  add_dependencies(${bench} gh2_demodata_set)
endforeach()
