// The system's random numbers: rand() and srand() of the C library, computed
// here rather than taken from it, so that a seed gives the same numbers on
// every platform (Windows' C library has a generator of its own) and a capture
// draws the same picture on Linux and Windows. The numbers are those of the
// GNU C library's rand() for the same seed. Main thread only.
#pragma once

// Starts the sequence again from seed (srand).
void seedRandomNumbers(unsigned seed);
// The next number of the sequence, 0 to 2147483647 (rand); before any seed, as
// after seedRandomNumbers(1).
int nextRandomNumber();
