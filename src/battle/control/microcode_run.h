// The event code interpreter. `run_microcode` carries out one script from its first byte until a
// byte 0, the script's length, an order that ends the run, or a bad instruction:
//   who >= 0            the queued orders of troop `who` (0..800); arg = the pass's game ticks;
//   who == -1, arg == 0 the mission program (event 0);
//   who < 0,  arg > 0   the event script of map object `arg`, acted on by the figure in cell ~who.
// Any other pair runs nothing. The whole run holds `microcodeLock`.
//
// Every instruction is measured with `instruction_size` before it acts, so no operand is read or
// written outside the script. A byte that is no instruction, or an instruction that does not end
// inside the script, stops the run with one "Microcode Fehler" line on the debugger output and
// stays, so it stops every later run of that script too.
//
// After every troop run the troop's script is compacted: leading zero bytes go, and a script left
// empty clears the troop's active flag.
#pragma once

// Always 0 (see above for the modes).
int run_microcode(int who, int arg);
