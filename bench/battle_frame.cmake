# The battle-frame benchmark and its census draw the demo data set's level, which the build writes
# once into its folder (tools/demodata).
foreach(bench battle_frame battle_frame_census)
  gh2_bench(${bench} DEPS gh2_battlegen gh2_battle_run gh2_view gh2_display gh2_platform_window ${CMAKE_DL_LIBS})
  gh2_embed_light_bitmaps(${bench})
  target_compile_definitions(${bench} PRIVATE GH2_DEMODATA_HOME="${CMAKE_BINARY_DIR}/demodata")
  add_dependencies(${bench} gh2_demodata_set)
endforeach()
