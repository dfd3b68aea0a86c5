# The co-processor firmware (src/firmware/), built inside every build as a project of its own with
# the console's ARMv4T toolchain. Sets
#   AFTERGLOW_FIRMWARE_IMAGE           firmware.bin, which the asset generator puts into the bank
#   AFTERGLOW_FIRMWARE_EMULATION_ELF   the emulation build, for the test under qemu-system-arm
# and the target afterglow_firmware that makes both.
include(ExternalProject)
set(AFTERGLOW_FIRMWARE_DIR ${CMAKE_BINARY_DIR}/firmware)
set(AFTERGLOW_FIRMWARE_IMAGE ${AFTERGLOW_FIRMWARE_DIR}/firmware.bin)
set(AFTERGLOW_FIRMWARE_EMULATION_ELF ${AFTERGLOW_FIRMWARE_DIR}/firmware-emulation.elf)
set(firmware_args -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/arm-console.cmake -DCMAKE_BUILD_TYPE=Release)
if(AFTERGLOW_DEPS)
  list(APPEND firmware_args -DAFTERGLOW_DEPS=${AFTERGLOW_DEPS})
endif()
ExternalProject_Add(afterglow_firmware
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/firmware
  BINARY_DIR ${AFTERGLOW_FIRMWARE_DIR}
  CMAKE_ARGS ${firmware_args}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${AFTERGLOW_FIRMWARE_IMAGE} ${AFTERGLOW_FIRMWARE_EMULATION_ELF})
