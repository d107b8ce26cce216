// The host's entry point: answers --help and --version, gives a new user
// their own dictionary, starts the front end, makes sure it is stopped
// however the run ends, and hands the command line to the editor.
#include "control/startup.h"
#include "platform/linux/frontend.h"
#include "platform/linux/host_start.h"

int main(int argc, char** argv) {
    int status = answer_information_option(argc, argv);
    if (status >= 0) return status;
    status = prepare_installed_data();
    if (status != 0) return status;
    if (!start_frontend()) return frontend_start_status();
    guard_program_end();
    return end_status(editor_main(argc, argv));
}
