// The console's registers as the program uses them: byte offsets into the 64 KiB register window
// (16-bit unless noted) and their bits, with the physical addresses the windows are mapped from.
// One map for the hardware layer, the co-processor control, the PC boards' register model and
// the console's board.
#pragma once

#include <cstdint>

#include "board/board.h"

// Physical addresses of the windows (the display pages' offsets in theirs: board/board.h).
constexpr uint32_t REGISTER_WINDOW_PHYSICAL = 0xC0000000;
constexpr uint32_t REGISTER_WINDOW_BYTES = 0x10000;
constexpr uint32_t DISPLAY_WINDOW_PHYSICAL = 0x02800000;
constexpr uint32_t COPROCESSOR_WINDOW_PHYSICAL = 0x03000000;

constexpr uint32_t REG_INTERRUPT_MASK = 0x0808;  // 32-bit
constexpr uint32_t REG_CLOCK_STATUS = 0x0902;    // bit 0: clock change in progress
constexpr uint32_t REG_CLOCK_ENABLE = 0x0904;    // bit 0: co-processor clock
constexpr uint32_t REG_MAIN_PLL = 0x0910;
constexpr uint32_t REG_GPIO_B = 0x1182;        // bit 4: vertical-sync signal
constexpr uint32_t REG_GPIO_C = 0x1184;        // bits 8..15: buttons, 0 = pressed
constexpr uint32_t REG_GPIO_D = 0x1186;        // bits 6, 7, 11: VOL-, VOL+, stick push
constexpr uint32_t REG_DISPLAY_MODE = 0x2804;  // bit 0: waitVblank waits for a full sync edge
constexpr uint32_t REG_LAYER_CONTROL = 0x28DA;
constexpr uint32_t REG_RGB_STRIDE = 0x290C;
constexpr uint32_t REG_RGB_ODD_LOW = 0x290E;
constexpr uint32_t REG_RGB_ODD_HIGH = 0x2910;
constexpr uint32_t REG_RGB_EVEN_LOW = 0x2912;
constexpr uint32_t REG_RGB_EVEN_HIGH = 0x2914;  // the last of a page flip's four writes
constexpr uint32_t REG_DUAL_INT_ENABLE0 = 0x3B40;
constexpr uint32_t REG_DUAL_INT_ENABLE1 = 0x3B42;
constexpr uint32_t REG_DUAL_INT_PENDING0 = 0x3B44;
constexpr uint32_t REG_DUAL_INT_PENDING1 = 0x3B46;
constexpr uint32_t REG_COPROCESSOR_RESET = 0x3B48;  // bit 7: held in reset; bits 0..1: memory bank

constexpr uint16_t VSYNC_BIT = 0x0010;                           // of REG_GPIO_B
constexpr uint16_t CLOCK_CHANGING = 0x0001;                      // of REG_CLOCK_STATUS
constexpr uint16_t COPROCESSOR_CLOCK = 0x0001;                   // of REG_CLOCK_ENABLE
constexpr uint32_t INTERRUPTS_DURING_CLOCK_CHANGE = 0xFF8FFFE7;  // REG_INTERRUPT_MASK while the PLL moves
constexpr uint16_t LAYER_RGB_ON = 0x04AB;                        // REG_LAYER_CONTROL: the 16-bit RGB layer shown

// REG_COPROCESSOR_RESET: held or running, with the memory bank its window maps (bank 3 is
// physical 0x03000000).
constexpr uint16_t COPROCESSOR_HELD = 0x0080;
constexpr uint16_t COPROCESSOR_BANK = COPROCESSOR_WINDOW_PHYSICAL >> 24;
static_assert(COPROCESSOR_BANK <= 3 && COPROCESSOR_WINDOW_PHYSICAL % (1u << 24) == 0);
constexpr uint16_t COPROCESSOR_HOLD = COPROCESSOR_HELD | COPROCESSOR_BANK;
constexpr uint16_t COPROCESSOR_RUN = COPROCESSOR_BANK;

// The high halves of the display pages' physical addresses, as REG_RGB_*_HIGH take them (the low
// halves are 0).
constexpr uint16_t PAGE0_ADDRESS_HIGH = (DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE0_OFFSET) >> 16;
constexpr uint16_t PAGE1_ADDRESS_HIGH = (DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE1_OFFSET) >> 16;
static_assert((DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE0_OFFSET) % (1u << 16) == 0 &&
              (DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE1_OFFSET) % (1u << 16) == 0);
