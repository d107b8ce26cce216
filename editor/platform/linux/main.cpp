// The host's entry point: reads the command line (answers --help and
// --version, takes the encoding, the front end and --desktop, refuses
// usage errors), gives a new user their own dictionary, moves to the document's folder,
// tells how the document opens and of text a hang-up kept beside it, makes
// the hang-up save ready, shows the host the editor's flags, starts the
// front end, makes sure it is stopped however the run ends, and hands the
// command line to the editor.
#include "control/document_names.h"
#include "control/startup.h"
#include "kana/kana_input.h"
#include "text/text_buffer.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/start/host_start.h"

int main(int argc, char** argv) {
    int status = read_command_line(&argc, argv);
    if (status >= 0) return status;
    status = prepare_installed_data();
    if (status != 0) return status;
    status = open_document_path(argc, argv);
    if (status != 0) return status;
    tell_document_form(argc, argv);
    tell_kept_text(argc, argv);
    prepare_hangup_save(argc, argv);
    name_document(DocumentNames.base_name);
    see_editor_state({&EditorFlags.kana_mode, &EditorFlags.modified, &EditorFlags.learning, &KanaInputLine.open,
                      &TextBuffer.text, &TextBuffer.text_length, &ViewState.cursor_x, &ViewState.cursor_y});
    if (!start_frontend()) return frontend_start_status();
    guard_program_end();
    return end_status(editor_main(argc, argv));
}
