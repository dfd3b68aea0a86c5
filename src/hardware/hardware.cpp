/*
 * Drives a two-page display: presentFrame copies the off-screen frame into the hidden page,
 * waitVblank waits for the sync signal, and flipPages then shows that page and makes the other one
 * hidden. All of them share hw, whose flipToggle decides which page is hidden. openHardware must
 * come first, as the other calls go through the pointers it stores, and setOffscreenFrame must
 * precede presentFrame.
 */
#include "hardware/hardware.h"

#include "base/pageutil.h"
#include "base/pixelwork.h"
#include "fx2d/pagefx.h"

namespace {

struct Hardware {
  RegisterBus* registers;
  uint8_t* displayWindow;
  uint8_t* page0;
  uint8_t* page1;
  int flipToggle;  // 0: page 0 is hidden (drawn next); 1: page 1 is
  Page* offscreen;
};

Hardware hw = {nullptr, nullptr, nullptr, nullptr, 0, nullptr};

uint8_t* hiddenPage() { return hw.flipToggle == 0 ? hw.page0 : hw.page1; }

}  // namespace

void openHardware() {
  hw.registers = &board().registers();
  hw.displayWindow = board().displayWindow();
  hw.page0 = hw.displayWindow + DISPLAY_PAGE0_OFFSET;
  clearBytes(hw.page0, DISPLAY_PAGE_BYTES);
  hw.page1 = hw.displayWindow + DISPLAY_PAGE1_OFFSET;
  clearBytes(hw.page1, DISPLAY_PAGE_BYTES);
  hw.registers->write16(REG_LAYER_CONTROL, LAYER_RGB_ON);
  hw.registers->write16(REG_RGB_STRIDE, PAGE_WIDTH * 2);
}

void closeHardware() {
  hw.displayWindow = nullptr;
  hw.page0 = nullptr;
  hw.page1 = nullptr;
  board().closeWindows();
}

void setOffscreenFrame(Page* frame) { hw.offscreen = frame; }
Page* offscreenFrame() { return hw.offscreen; }

RegisterBus& registerWindow() { return *hw.registers; }
uint8_t* displayPage(int index) { return index == 0 ? hw.page0 : hw.page1; }

void presentFrame() {
  uint8_t* const dst = hiddenPage() + PRESENT_OFFSET;
  // Taken before the skip test, so a skipped frame does not leave its brightening to the next one.
  const uint16_t amount = takePresentAmount();
  if (skipPixels) return;
  if (amount != 0) {
    copyFrameBrightened(dst, hw.offscreen, amount);
  } else {
    copyFrameFast(dst, hw.offscreen->pixels);
  }
}

void waitVblank() {
  RegisterBus& r = *hw.registers;
  // With the bit set, a signal already high is waited out first, so the return falls on a fresh
  // rise; otherwise a high signal returns at once.
  if (r.read16(REG_DISPLAY_MODE) & 1) {
    while (r.read16(REG_GPIO_B) & VSYNC_BIT) {
    }
    while (!(r.read16(REG_GPIO_B) & VSYNC_BIT)) {
    }
    return;
  }
  while (!(r.read16(REG_GPIO_B) & VSYNC_BIT)) {
  }
}

int flipPages() {
  RegisterBus& r = *hw.registers;
  const int old = hw.flipToggle;
  // The toggle still names the page just drawn, so its address is the one to show.
  const uint16_t high = old == 0 ? PAGE0_ADDRESS_HIGH : PAGE1_ADDRESS_HIGH;
  hw.flipToggle = old ^ 1;
  r.write16(REG_RGB_ODD_LOW, 0);
  r.write16(REG_RGB_EVEN_LOW, 0);
  r.write16(REG_RGB_ODD_HIGH, high);
  r.write16(REG_RGB_EVEN_HIGH, high);
  return old;
}

void setCpuClock(unsigned mhz) {
  RegisterBus& r = *hw.registers;
  // For 240 MHz m is 97 and v is 0x5904; the product fits 32 bits up to 1431 MHz.
  const uint32_t m = (static_cast<uint32_t>(mhz) * 3000000u) / 7372800u;  // crystal / pre-divider 3
  const uint16_t v = static_cast<uint16_t>(((m - 8) & 0xFF) << 8 | 0x0004);
  const uint32_t savedMask = r.read32(REG_INTERRUPT_MASK);
  r.write32(REG_INTERRUPT_MASK, INTERRUPTS_DURING_CLOCK_CHANGE);
  r.write16(REG_MAIN_PLL, v);
  while (r.read16(REG_CLOCK_STATUS) & CLOCK_CHANGING) {
  }
  // Restored only once the status bit has cleared, so the temporary mask covers the whole change.
  r.write32(REG_INTERRUPT_MASK, savedMask);
}

ButtonState readButtons() {
  const uint32_t c = hw.registers->read16(REG_GPIO_C);
  const uint32_t d = hw.registers->read16(REG_GPIO_D);
  // The ports read 0 for pressed, hence the inversion; port D's bits 6, 7 and 11 land on 22, 23
  // and 27.
  return ~((c & 0xFF00) | (d << 16)) & BUTTON_MASK;
}

int startPressed() { return ((hw.registers->read16(REG_GPIO_C) >> 8) & 1) ^ 1; }
