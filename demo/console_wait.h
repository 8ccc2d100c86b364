#pragma once

// Prints "Press any key to continue . . . " and waits for one key on the terminal (no echo), or,
// when standard input is not a terminal, for a line or the end of input. The terminal's settings
// are restored afterwards and on every way out of the process.
void wait_for_key();
