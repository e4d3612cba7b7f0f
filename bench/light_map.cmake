gh2_bench(light_map DEPS gh2_gfx3d)
