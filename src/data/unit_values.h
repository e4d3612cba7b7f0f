// Debug helpers over the unit archive: refreshing the troops' unit values after the archive was
// edited, and finding a unit type by its name. Offered to the debug dialog; nothing calls them yet.
#pragma once

#include "battle/troops/troop_records.h"

// Rereads the template of every troop 0..799 that has a living figure and is of an archive type,
// and copies its unit values into the troop (side and kind bytes, classes, values, ranges, speeds,
// hit points, the sound and ability fields; never position, figures, orders or event code). With
// `refreshFigures`, each living figure also takes `hitPoints` as hp and the unit size as height
// (2 for a size of 0).
void reload_unit_values(bool refreshFigures);

// The first archive entry whose template name, without its double quotes, begins with `name`
// (ignoring case); entry 0 when none does. `out` receives that template with `unitTypeId` set to
// the entry number, which is returned. Without an archive `out` is cleared and 0 returned.
int find_unit_type_by_name(const char* name, Troop* out);
