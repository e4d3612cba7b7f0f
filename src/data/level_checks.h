// The checks of the indices that a level file brings, made after its sections are read and before
// anything walks or follows them. A file that the editor wrote always passes; a file that fails is
// refused whole, so no later code meets a cyclic object chain, a structure without a definition or
// a footprint outside its block.
//
// Each check returns null when the loaded tables pass, else the name of what failed (for the
// report of the refused file).
#pragma once

// Every cell's chain of map object records: each index lies among the `recordsInFile` records of
// the file (record 0 ends a chain), names a record in use (not free), and no record is reached
// twice, so that a chain neither runs in a circle nor shares its tail with another cell's.
const char* check_object_chains(int recordsInFile);

// The structures: every cell's structure reference (low 13 bits, 0x1fff none) names a loaded
// structure, every structure names a loaded object definition and has its anchor on the map.
const char* check_structures();

// Every phase of every object definition that has footprint cells lists them inside the
// footprint block: its int16 offset is not negative and offset + 4 x count is within
// objectBlobSize.
const char* check_footprints();
