#pragma once
// How many processors this process may run on (its affinity, so a program
// pinned to one CPU counts one); at least 1.
int ProcessorCount();
