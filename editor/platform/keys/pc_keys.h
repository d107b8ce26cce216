// The PC keyboard as the BIOS reports it (scan code << 8 | ASCII byte), on a
// US layout.  Every interactive front end translates what it receives
// into these codes.
#pragma once

#include <cstdint>

namespace pc_keys {

constexpr uint16_t make(uint8_t scan, uint8_t ascii) { return static_cast<uint16_t>(scan << 8 | ascii); }

constexpr uint16_t esc = 0x011B;
constexpr uint16_t backspace = 0x0E08;
constexpr uint16_t ctrl_backspace = 0x0E7F;
constexpr uint16_t tab = 0x0F09;
constexpr uint16_t shift_tab = 0x0F00;
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t ctrl_enter = 0x1C0A;
constexpr uint16_t home = 0x4700;
constexpr uint16_t up = 0x4800;
constexpr uint16_t page_up = 0x4900;
constexpr uint16_t left = 0x4B00;
constexpr uint16_t right = 0x4D00;
constexpr uint16_t end = 0x4F00;
constexpr uint16_t down = 0x5000;
constexpr uint16_t page_down = 0x5100;
constexpr uint16_t insert = 0x5200;
constexpr uint16_t del = 0x5300;
constexpr uint16_t ctrl_left = 0x7300;
constexpr uint16_t ctrl_right = 0x7400;
constexpr uint16_t ctrl_end = 0x7500;
constexpr uint16_t ctrl_page_down = 0x7600;
constexpr uint16_t ctrl_home = 0x7700;
constexpr uint16_t ctrl_page_up = 0x8400;

enum Modifier { plain = 0, shift = 1, ctrl = 2, alt = 4 };

// The key that types ASCII character c (20h to 7Eh) on a US keyboard: the
// scan code of the key that carries it and c itself.  0 for other bytes.
uint16_t for_char(uint8_t c);
// The US scan code of the key that carries c (either case for letters); 0
// when no key does.
uint8_t scan_of(uint8_t c);
// Ctrl with the key that carries c, as the BIOS gives it: letters give
// their control byte (A = 01h ... Z = 1Ah), and so do [ \ ] 6 - 2 and the
// space bar; 0 when the BIOS gives nothing.
uint16_t ctrl_with(uint8_t c);
// Alt with a letter or a digit of the main rows: scan code, ASCII 00h; 0
// for other keys.
uint16_t alt_with(uint8_t c);
// F1 to F10 with at most one modifier (shift, ctrl or alt; with several the
// strongest of alt, ctrl, shift wins); 0 for other n.
uint16_t function_key(int n, int modifiers);
// The cursor-block keys with Ctrl, as the BIOS's function 00h gives them:
// Left, Right, Home, End, PgUp and PgDn have Ctrl forms, the rest keep
// their plain code.
uint16_t with_ctrl(uint16_t plain_key);
// A key of the numeric keypad with NumLock on: the digit or '.' with the
// keypad key's own scan code (7 = 47h ... 0 = 52h, . = 53h), and * - + /.
// 0 for other characters.
uint16_t keypad_char(uint8_t c);

}  // namespace pc_keys
