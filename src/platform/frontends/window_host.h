// The window front end as the emulated PC's host: it opens the window when
// the program first sets a graphics mode, turns host events into keys and
// mouse events for the machine, and presents the display while the program
// idles. Closing the window, SIGINT and SIGTERM end the game the way ESC
// does: from then on an ESC waits in the type-ahead buffer whenever it is
// empty, so open boxes close and the main loop quits in order.
#pragma once

#include "platform/machine/machine.h"

// Called once by main() before the machine is powered on: installs the
// SIGINT/SIGTERM handlers and answers the hooks to hand to
// machine_power_on. The state behind them lives for the whole run.
machine_host window_host_start();

// Called by main() after the game returned: closes the window if the game
// left one open.
void window_host_finish();
