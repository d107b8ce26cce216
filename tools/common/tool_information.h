// --help and --version of the installed builders (mibr-mkfont,
// mibr-mkdict): answered on standard output with status 0, before any
// other argument is read and without writing a file.
#pragma once

// Returns the exit status when argv[1] is --help or --version (help is the
// full help text), -1 when the command line is the tool's own.
int answer_tool_information(int argc, char** argv, const char* help);

// The name the tool was started by (mibr-mkfont installed, mkfont in the
// build), for its messages.
const char* tool_name(char** argv);
