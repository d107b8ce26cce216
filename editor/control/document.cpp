// Moving the document between its file and the text buffer.
#include "control/document.h"

#include <cstdio>
#include <cstring>

#include "control/document_names.h"
#include "control/startup.h"
#include "control/status.h"
#include "display/frame_buffer.h"
#include "platform/platform.h"
#include "text/cursor.h"
#include "text/text_buffer.h"

static const char status_open[] = "\x81\x79";  // 【
static const char status_new[] =
    "\x81\x7a\x90\x56\x8b\x4b\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x61\x8a\x77\x82\x6e\x82\x65\x82\x65";  // 】新規ファイル∥学ＯＦＦ
static const char status_loaded[] =
    "\x81\x7a\x82\xf0\x8a\x4a\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81\x61\x8a\x77\x82\x6e\x82\x65\x82\x65";  // 】を開きました∥学ＯＦＦ
static const char write_error[] =
    "\x81\x9a\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc"
    "\x82\xb5\x82\xbd\x81\x9a";  // ★書き込みエラーが発生しました★
static const char backup_name[] = "#backup#.$$$";

// "【" + base_name + closing: at most 2 + 12 + 24 bytes.
static void show_name_status(const char* closing) {
    char s[64];
    snprintf(s, sizeof s, "%s%s%s", status_open, DocumentNames.base_name, closing);
    show_status(s);
}

void new_document() {
    clear_text();
    set_cursor(0, 0);
    redraw_window(redraw_all);
    EditorFlags.modified = 0;
    show_name_status(status_new);
    lcd_refresh();
}

// Ends the program with a load failure: the display goes back to text mode
// first so that the message can be read, and the status tells a failure.
[[noreturn]] static void load_failed(const char* message) {
    restore_text_mode();
    fputs(message, stdout);
    dos_exit(1);
}

void load_document() {
    FILE* f = dos_open(DocumentNames.save_name, "rb");
    if (f == nullptr) load_failed("File Open Error !\n");
    // The host gives the document in the editor's form.  A file that would
    // not fit is refused, since a later save would cut it short, and so is
    // one the editor's form cannot hold without loss.
    char refusal[128];
    int32_t n = dos_read_document(f, TextBuffer.text, text_limit, refusal, sizeof refusal - 1);
    fclose(f);
    if (n == document_read_error) load_failed("File Read Error !\n");
    if (n == document_too_large) load_failed("File Too Large !\n");
    if (n == document_refused) {
        strcat(refusal, "\n");
        load_failed(refusal);
    }
    // An empty file is an empty document: the editor writes such files.
    set_text_length(static_cast<uint16_t>(n));
    set_cursor(0, 0);
    redraw_window(redraw_all);
    show_name_status(status_loaded);
    EditorFlags.modified = 0;
}

// The name the document was saved under before a failed save sent it to
// the backup name; the backup may be read by no more people than it.
static char own_name[arg_name_size];

// The new content goes to a temporary file that replaces the old one only
// once it is whole on the disk, so a failed save leaves the previous file
// as it was.  A read-only file or a directory refuses the save, and so
// does a file that someone else changed since it was loaded or saved.
int save_document() {
    const char* name = DocumentNames.save_name;
    const bool to_backup = strcmp(name, backup_name) == 0 && own_name[0] != '\0';
    uint16_t attributes = 0;
    bool refused = dos_get_attributes(name, &attributes) == 0 &&
                   (attributes & (dos_attr_read_only | dos_attr_directory)) != 0;
    if (!refused && dos_write_document(name, TextBuffer.text, TextBuffer.text_length - 2u,
                                       to_backup ? own_name : nullptr) == 0) {
        EditorFlags.modified = 0;
        return 0;
    }
    show_status(write_error);
    EditorFlags.modified = 1;
    if (strcmp(name, backup_name) != 0) {
        strcpy(own_name, name);
        strcpy(DocumentNames.save_name, backup_name);
    }
    return -1;
}
