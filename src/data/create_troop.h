// Troop creation at run time: a complete troop of a unit type in a free (or given) troop slot, its
// figures, graphics and start values. The level loader's army, reinforcements, summoned troops,
// troops of other players and the camp screens' roster pictures are made this way. Runs under the
// world lock: the slot search and the shared template are used from several threads.
#pragma once

enum : int {
  CREATE_BATTLE = 0,   // graphics window and frame tables
  CREATE_PICTURE = 1,  // standing animations read into the heap for the camp screens
  CREATE_MOUNTED = 2,  // as a battle troop; a hero also gets its mounted animations
};

// Makes a troop of unit type `id` (500..600 unit files, else an entry of the unit archive) and
// returns its slot, or -1 when the id is out of range or no slot 0..799 is free. A mode below 0
// puts the troop into slot -mode - 1 and binds it as a battle troop. A type that cannot be read
// gives a troop without figures.
int create_troop(int id, int mode);
