gh2_bench(editor_map_view DEPS gh2_editor gh2_testdata)
