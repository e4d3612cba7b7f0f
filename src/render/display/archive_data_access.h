// Hands the colour-bank loader the game's open archives (art, effects, main graphics, menu).
#pragma once

// Installs the provider that answers from the archive holders.
void install_ghlib_archive_access();
