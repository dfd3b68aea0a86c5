# The console's toolchain: Debian's gcc-arm-none-eabi with newlib, for the ARM920T (ARMv4T, ARM
# mode, no FPU). Its default multilib is exactly that, so the C, C++ and gcc support libraries
# it links carry no ARMv5 or later instruction. The program is one static ELF that starts at our
# own _start and reaches the kernel only through src/platform/gp2x/ (old system-call convention).
#
#   cmake -S . -B build-console -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/arm-console.cmake -DAFTERGLOW_CONSOLE=ON
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_AR arm-none-eabi-ar)
set(CMAKE_RANLIB arm-none-eabi-ranlib)
set(CMAKE_OBJDUMP arm-none-eabi-objdump)

set(AFTERGLOW_CONSOLE_ARCH "-march=armv4t -marm -mfloat-abi=soft -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${AFTERGLOW_CONSOLE_ARCH}")
set(CMAKE_ASM_FLAGS_INIT "${AFTERGLOW_CONSOLE_ARCH}")
# No exceptions, no RTTI. Static locals without guards: their guard functions in libstdc++ throw,
# and on one core with no thread library they locked nothing anyway. _GNU_SOURCE: newlib's
# headers then declare the POSIX calls, as g++ on Linux does.
set(CMAKE_CXX_FLAGS_INIT "${AFTERGLOW_CONSOLE_ARCH} -fno-exceptions -fno-rtti -fno-threadsafe-statics -D_GNU_SOURCE")
# No crt0 of newlib's (it expects a debug monitor): the layer's own _start takes the process from
# the kernel. Unused sections are dropped; the stack is not executable (some of newlib's objects
# do not say so themselves).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -nostartfiles -Wl,--gc-sections -Wl,-z,noexecstack")

# The console build's own tests (ctest --test-dir build-console) run under QEMU's ARMv4T model.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu ti925t)

# Test programs of CMake's own checks cannot link without the layer.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
