// The web page as the emulated PC's host.
//
// The game runs on the browser's main thread, so it must never block:
// every wait of the machine (the idle yield, the retrace wait) is one
// asynchronous sleep, during which the browser runs its event loop. The
// page's input (keys anywhere on the page; the mouse, pen and touch through
// the page's pointer events, which call web_pointer_move,
// web_pointer_button and web_touch) is queued and wakes a sleeping idle
// yield; the queue reaches the machine at the next idle yield, which
// is also where the display is presented and the saved game kept.
#pragma once

#include "platform/machine/machine.h"

// Restores the saved game into save_path, registers the input callbacks and
// answers the hooks for machine_power_on; the state behind them lives for
// the whole run. Once, before the machine is powered on.
machine_host web_host_start(const char* save_path);

// Keeps the last save, stops taking input and lets the page show the
// game's output, once the game has returned with its exit status.
void web_host_finish(int status);
