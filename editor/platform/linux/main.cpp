// The host's entry point: starts the front end, makes sure it is stopped
// however the run ends, and hands the command line to the editor.
#include "control/startup.h"
#include "platform/linux/frontend.h"

int main(int argc, char** argv) {
    if (!start_frontend()) return frontend_start_status();
    guard_program_end();
    return end_status(editor_main(argc, argv));
}
