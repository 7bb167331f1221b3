// The main of every test program ends the program on a fault, also one on
// another thread or after the tests ran, with a message and exit code 70.
// Left to Wine, an unhandled fault goes to its debugger, which may end the
// program with exit code 0, so that a crash would pass.
#pragma once

// What the program is doing, named in the fault message; empty by default.
extern char FaultContext[160];
