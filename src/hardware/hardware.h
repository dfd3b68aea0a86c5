// The hardware layer: register window, display pages, page flips, vertical-blank wait, CPU clock
// and buttons. Everything goes through the board's register bus and display window.
#pragma once

#include <cstdint>

#include "base/page.h"
#include "board/board.h"
#include "hardware/registers.h"

constexpr int DISPLAY_PAGE_ROWS = 241;
constexpr int DISPLAY_PAGE_BYTES = DISPLAY_PAGE_ROWS * PAGE_WIDTH * 2;  // 154,240
constexpr int PRESENT_OFFSET = 2 * PAGE_WIDTH * 2;                      // frame row 0 lands on display row 2

// ButtonState: 1 = pressed. Bits 8..15 are port C's buttons, the rest as named.
using ButtonState = uint32_t;
constexpr ButtonState BUTTON_START = 1u << 8;
constexpr ButtonState BUTTON_SELECT = 1u << 9;
constexpr ButtonState BUTTON_L = 1u << 10;
constexpr ButtonState BUTTON_R = 1u << 11;
constexpr ButtonState BUTTON_A = 1u << 12;
constexpr ButtonState BUTTON_B = 1u << 13;
constexpr ButtonState BUTTON_X = 1u << 14;
constexpr ButtonState BUTTON_Y = 1u << 15;
constexpr ButtonState BUTTON_VOLDOWN = 1u << 22;
constexpr ButtonState BUTTON_VOLUP = 1u << 23;
constexpr ButtonState BUTTON_STICK = 1u << 27;
constexpr ButtonState BUTTON_MASK = 0x08C0FF00;

void openHardware();   // takes the board's windows, blanks both display pages, sets up the RGB layer
void closeHardware();  // lets go of the windows; called once at shutdown after the music stopped

void setOffscreenFrame(Page* frame);
Page* offscreenFrame();

RegisterBus& registerWindow();    // the register window taken by openHardware
uint8_t* displayPage(int index);  // display page 0 or 1 (241 rows of 640 bytes)

void presentFrame();  // rows 0..235 of the off-screen frame into the hidden page, at its row 2
                      // (brightened when brightenOnPresent asked for it)
void waitVblank();    // polls the vertical-sync signal as the display controller setting says
int flipPages();      // shows the hidden page; returns the toggle before the flip
void setCpuClock(unsigned mhz);
ButtonState readButtons();
int startPressed();  // 1 while START is held, read from the port now
