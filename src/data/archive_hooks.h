// Connects the archives to the code in the core library that reads them through hooks (the sound
// archive for samples, the unit archive for the unit sound table).
#pragma once

// Installs the hooks; the hooks look at the archive holders at each call, so the archives may be
// opened and closed afterwards.
void connect_archive_hooks();
