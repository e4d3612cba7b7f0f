gh2_bench(battle_frame DEPS gh2_battlegen gh2_view gh2_display gh2_platform_window)
gh2_bench(battle_frame_census DEPS gh2_battlegen gh2_view gh2_display gh2_platform_window
          ${CMAKE_DL_LIBS})
gh2_embed_light_bitmaps(battle_frame)
gh2_embed_light_bitmaps(battle_frame_census)
