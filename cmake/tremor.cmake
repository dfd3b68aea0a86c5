# The integer Vorbis decoder and libogg compiled from their fetched sources (scripts/fetch-tremor.sh)
# with the active toolchain: for the builds that have no Debian binary package to link (the console
# program, the co-processor firmware, the web page).
#
#   include(cmake/tremor.cmake)
#   afterglow_tremor_library(NAME [COMPILE_OPTIONS ...])
# defines the static library NAME, which carries the include folders for <ivorbisfile.h> and
# <ogg/ogg.h>. Tremor's portable C arithmetic is used (no _ARM_ASSEM_); it needs
# -fno-strict-aliasing to decode exactly what the PC's libvorbisidec decodes.
set(AFTERGLOW_TREMOR_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# The repository, also for projects of their own inside it (the co-processor firmware).
get_filename_component(AFTERGLOW_REPO_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(afterglow_tremor_library name)
  cmake_parse_arguments(ARG "" "" "COMPILE_OPTIONS" ${ARGN})
  if(NOT AFTERGLOW_DEPS)
    set(AFTERGLOW_DEPS ${AFTERGLOW_REPO_DIR}/.deps)
  endif()
  set(tremor ${AFTERGLOW_DEPS}/src/tremor)
  set(ogg ${AFTERGLOW_DEPS}/src/libogg)
  if(NOT EXISTS ${tremor}/ivorbisfile.h OR NOT EXISTS ${ogg}/src/framing.c)
    execute_process(COMMAND ${AFTERGLOW_REPO_DIR}/scripts/fetch-tremor.sh
      RESULT_VARIABLE fetched OUTPUT_QUIET)
    if(NOT fetched EQUAL 0)
      message(FATAL_ERROR "scripts/fetch-tremor.sh could not fetch the decoder's sources")
    endif()
  endif()
  add_library(${name} STATIC
    ${tremor}/mdct.c ${tremor}/block.c ${tremor}/window.c ${tremor}/synthesis.c ${tremor}/info.c
    ${tremor}/floor1.c ${tremor}/floor0.c ${tremor}/vorbisfile.c ${tremor}/res012.c
    ${tremor}/mapping0.c ${tremor}/registry.c ${tremor}/codebook.c ${tremor}/sharedbook.c
    ${ogg}/src/bitwise.c ${ogg}/src/framing.c)
  # ${AFTERGLOW_DEPS}/src also gives <tremor/ivorbisfile.h>, the path of Debian's header.
  target_include_directories(${name} SYSTEM PUBLIC ${tremor} ${AFTERGLOW_DEPS}/src ${ogg}/include
                             ${AFTERGLOW_TREMOR_CMAKE_DIR}/tremor)
  # Third-party code: our warning flags do not apply to it.
  target_compile_options(${name} PRIVATE -w -O2 -fno-strict-aliasing ${ARG_COMPILE_OPTIONS})
  set_target_properties(${name} PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
endfunction()
