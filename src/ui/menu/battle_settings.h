// The settings a battle takes from the registry when it starts and writes back when it ends: the
// interface and run flags, the sound switches and the five volumes, the render options and, on the
// way back, the fog of war.
#pragma once

// Reads the settings (a missing value leaves its word), keeps the interface's bit 0x80 when it was
// set, clears the debug and capture bits and turns the fog of war off.
void read_battle_settings();
// Writes the ten settings back.
void write_battle_settings();
