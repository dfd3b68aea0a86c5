// The hardware layer: register window, display pages, page flips, vertical-blank wait, CPU clock
// and buttons. Everything goes through the board's register bus and display window.
#pragma once

#include <cstdint>

#include "platform/board.h"
#include "runtime/page.h"

// Registers (byte offsets into the 64 KiB register window; 16-bit unless noted).
constexpr uint32_t REG_INTERRUPT_MASK = 0x0808;  // 32-bit
constexpr uint32_t REG_CLOCK_STATUS = 0x0902;    // bit 0: clock change in progress
constexpr uint32_t REG_CLOCK_ENABLE = 0x0904;    // bit 0: co-processor clock
constexpr uint32_t REG_MAIN_PLL = 0x0910;
constexpr uint32_t REG_GPIO_B = 0x1182;          // bit 4: vertical-sync signal
constexpr uint32_t REG_GPIO_C = 0x1184;          // bits 8..15: buttons, 0 = pressed
constexpr uint32_t REG_GPIO_D = 0x1186;          // bits 6, 7, 11: VOL-, VOL+, stick push
constexpr uint32_t REG_DISPLAY_MODE = 0x2804;    // bit 0: waitVblank waits for a full sync edge
constexpr uint32_t REG_LAYER_CONTROL = 0x28DA;
constexpr uint32_t REG_RGB_STRIDE = 0x290C;
constexpr uint32_t REG_RGB_ODD_LOW = 0x290E;
constexpr uint32_t REG_RGB_ODD_HIGH = 0x2910;
constexpr uint32_t REG_RGB_EVEN_LOW = 0x2912;
constexpr uint32_t REG_RGB_EVEN_HIGH = 0x2914;
constexpr uint32_t REG_COPROCESSOR_RESET = 0x3B48;  // bit 7: held in reset; bits 0..1: memory bank

constexpr uint16_t VSYNC_BIT = 0x0010;
constexpr uint16_t PAGE0_ADDRESS_HIGH = 0x0290;  // physical 0x02900000
constexpr uint16_t PAGE1_ADDRESS_HIGH = 0x0298;  // physical 0x02980000
constexpr uint32_t DISPLAY_WINDOW_PHYSICAL = 0x02800000;
constexpr int DISPLAY_PAGE_ROWS = 241;
constexpr int DISPLAY_PAGE_BYTES = DISPLAY_PAGE_ROWS * PAGE_WIDTH * 2;  // 154,240
constexpr int PRESENT_OFFSET = 2 * PAGE_WIDTH * 2;  // frame row 0 lands on display row 2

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
void waitVblank();    // polls the vertical-sync signal as the display controller setting says
int flipPages();      // shows the hidden page; returns the toggle before the flip
void setCpuClock(unsigned mhz);
ButtonState readButtons();
int startPressed();   // 1 while START is held, read from the port now
