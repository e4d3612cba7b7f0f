gh2_bench(sprite_draw DEPS gh2_blit)
