// Attaching the program to the console of the process that started it.
//
// Where the platform runs a console program detached from its parent's
// console, attachParentConsole attaches to that console and reopens the
// standard streams on it. On Linux a program started from a terminal already
// shares it, so there is nothing to attach and the call changes nothing.
#ifndef KAVRA_WORLD_PROGRAM_CONSOLE_H_
#define KAVRA_WORLD_PROGRAM_CONSOLE_H_

// Whether standard output is a character device (a terminal or the like).
bool standardOutputIsCharacterDevice();

// True when the standard streams were reopened on the parent's console;
// false changes nothing.
bool attachParentConsole();

#endif  // KAVRA_WORLD_PROGRAM_CONSOLE_H_
