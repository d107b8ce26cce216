// The host's entry point: hands the command line to the editor.
#include "control/startup.h"

int main(int argc, char** argv) { return editor_main(argc, argv); }
