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

// Longest sleep while a typed key's text may still come from an input
// method, which answers on its own connection rather than the display's.
inline constexpr int WINDOW_TEXT_WAIT_MS = 10;

// Called by the idle hook: how long it may sleep, in milliseconds (-1:
// until the next host event), from what the program did since its last
// yield. The one place that tells a timed pause (sleep to_clock_step, until
// the clock shows its next step) from a wait for input.
int window_idle_timeout_ms(machine_activity since, bool text_expected, int to_clock_step);
