// What the Linux program does before the editor starts.
#pragma once

// Answers --help and --version; returns the exit status when it did, -1
// when the command line is the editor's.
int answer_information_option(int argc, char** argv);

// On an installed mibr's first start for a user, copies the default
// dictionary from the system data folder to c:\dic, where learning can
// write; never replaces a dictionary the user has.  Returns 0 to go on, or
// the exit status to end with after a message.
int prepare_user_dictionary();
