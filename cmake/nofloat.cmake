# Fails when an ELF links any of the compiler's floating-point helpers (__aeabi_f*, __aeabi_d*, the
# integer-to-float conversions): the show and the firmware are integer only, and on the console's
# ARM920T and ARM940T every such helper is a slow software routine. With MAP (the linker's map), the
# message names the object whose reference pulled each helper in.
#   cmake -DELF=file.elf -DNM=nm [-DMAP=file.map] -P nofloat.cmake
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "__aeabi_(d|f)[a-z0-9]+|__aeabi_u?[il]2[df]" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  set(why "")
  if(MAP AND EXISTS ${MAP})
    # "libgcc.a(_muldf3.o)\n    src/raster/.../flatfill.cpp.obj (__aeabi_dmul)": the member, then who asked.
    file(READ ${MAP} map)
    foreach(symbol ${found})
      string(REGEX MATCH "\n[ \t]+([^ \n]+) \\(${symbol}\\)" reference "${map}")
      if(reference)
        string(APPEND why "\n  ${symbol}: referenced by ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  get_filename_component(name ${ELF} NAME)
  list(JOIN found ", " names)
  message(FATAL_ERROR "${name} links floating-point code: ${names}${why}")
endif()
