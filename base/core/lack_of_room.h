// Whether a failed write's errno value means the disk (or the user's share of
// it) has no room left: what a player can mend by freeing space.
#pragma once

bool IsLackOfRoom(int systemError);
