gh2_bench(triangle_filler DEPS gh2_gfx3d)
