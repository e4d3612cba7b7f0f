gh2_bench(d3d_raster DEPS gh2_platform)
