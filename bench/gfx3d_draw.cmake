gh2_bench(gfx3d_draw DEPS gh2_gfx3d gh2_display gh2_core gh2_platform_window)
