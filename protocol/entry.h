// The program's entry: start-up, the command line, and the choice of the
// session by the first line of the input.
#pragma once

void engineStartup(int argc, char **argv);
// Before anything else: --help and --version are answered and the program
// ends; an unknown option, a missing or bad value or a stray word gets one
// line on standard error and the program ends with status 2.
void checkCommandLine(int argc, char **argv);
// A word that begins with a dash and is no number: an option, not a value.
bool isCommandLineOption(const char *word);
// After start-up: the first line of the input chooses the protocol, and
// that protocol's session runs to the end. Returns the exit status.
int runSession();
