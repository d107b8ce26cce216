// Start-up: every resource in a fixed order, then the document and the main
// loop; shutdown closes the font and gives the display back in text mode.
#include "control/startup.h"

#include <cstdio>

#include "control/document.h"
#include "control/document_names.h"
#include "control/main_loop.h"
#include "control/prediction_switch.h"
#include "dictionary/dict_files.h"
#include "display/font.h"
#include "platform/platform.h"
#include "text/text_buffer.h"

int editor_main(int argc, char** argv) {
    open_font();
    open_dictionary();
    open_prediction();
    alloc_text();
    // The usage message is an answer, a refused name a failure.
    if (check_arguments(argc, argv) == -1) dos_exit(argc <= 1 ? 0 : 1);
    // A save cut off by a kill is put back before anything is drawn; a
    // name that leads nowhere is refused.  The host says why.
    if (dos_prepare_document(DocumentNames.arg_name) == -1) dos_exit(1);
    check_machine();
    if (resolve_document() == -1)
        new_document();
    else
        load_document();
    main_loop();

    close_font();
    restore_text_mode();
    return 0;
}

void alloc_text() {
    LineTable.line_count = 0;
    TextBuffer.text = static_cast<uint8_t*>(dos_allocate(text_capacity));
    if (TextBuffer.text == nullptr) {
        printf("ERROR --- cannnot allocate 16KB \n");
        dos_exit(1);
    }
}

void check_machine() {
    if (is_portfolio() == 0) {
        printf("This is not an Atari Portfolio!\n");
        dos_exit(1);
    }
    enter_graphics_mode();
}

// The Portfolio's extended BIOS hangs off vector 61h; elsewhere the vector
// is empty.
uint16_t is_portfolio() {
    if (dos_get_vector_segment(0x61) == 0) return 0;
    portfolio_bios_call(0x00);
    return 1;
}

void enter_graphics_mode() {
    fflush(stdout);
    bios_set_video_mode(graphics_mode);
}

void restore_text_mode() {
    fflush(stdout);
    bios_set_video_mode(text_mode);
}

// Setting the mode that is already set blanks the screen and the frame
// buffer; the help screen relies on it.
void reset_video_mode() { bios_set_video_mode(bios_get_video_mode()); }
