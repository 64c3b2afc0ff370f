// The game's main routine.
#pragma once

// Front ends and tests, after machine_power_on; the result is the exit
// status: 1 when the puzzle library cannot be loaded at start-up, else 0.
// argv[0] is the program's name and is not looked at.
int ninegrid_main(int argc, char** argv);
