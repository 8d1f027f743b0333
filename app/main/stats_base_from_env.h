// Test builds only: BRAMBLE_STATS_BASE in the environment ("http://host:port",
// no trailing slash) replaces the build's statistics address, so that a test can
// send the reports to a host name whose resolution it controls.
#pragma once

void UseStatsBaseFromEnvironment();
