// Giving time back to the host while the game waits for input.
#pragma once

// Hands the rest of the time slice to a multitasking
// host (returns at once where there is none).
void idle_yield();

// Waits for a key or a mouse release, which is consumed and
// discarded. A key ends the wait before the mouse is asked, so a release
// pending then stays for the next mouse_release.
void wait_for_input();
