// Moving the document between its file and the text buffer.
#pragma once

void new_document();
void load_document();
int save_document();    // 0 saved, -1 failed
