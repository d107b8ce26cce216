// X errors that a window of the editor may meet without harm.
#pragma once

// Before SDL's X11 video starts, so that SDL keeps this handler as the one
// it hands errors on to and puts back when it quits: an event that SDL
// sent to one of its own windows just as the window was destroyed (SDL
// wakes its event wait through a second X connection, which races the
// destruction on the first, most of all as the program ends) is no reason
// to end the program with status 1, as Xlib's default handler would.
// Every other X error still ends it as before.  The loss of the X
// connection itself ends the run as a hang-up does (end_with_display_lost).  Holds libX11 loaded until
// release_x11_errors; does nothing where libX11 cannot be loaded.
void pass_over_lost_window_events();
void release_x11_errors();
