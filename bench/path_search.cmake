gh2_bench(path_search DEPS gh2_troops)
