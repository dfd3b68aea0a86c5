# Run by CPack on the package's tree before it packs it: lays it out as Debian wants a game.
set(tree ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${tree}/bin/afterglow)
  message(FATAL_ERROR "debian-package.cmake: no ${tree}/bin/afterglow")
endif()
# Games live in /usr/games.
file(MAKE_DIRECTORY ${tree}/games)
file(RENAME ${tree}/bin/afterglow ${tree}/games/afterglow)
file(REMOVE_RECURSE ${tree}/bin)

# The licence in Debian's copyright format, and a changelog.
file(READ ${CPACK_AFTERGLOW_LICENSE} text)
string(REGEX REPLACE "\n+$" "" text "${text}")
string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
string(REGEX REPLACE "\n" "\n " text "${text}")
set(doc ${tree}/share/doc/afterglow)
file(REMOVE ${doc}/LICENSE)
file(WRITE ${doc}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: afterglow\n\n"
  "Files: *\nCopyright: 2027 The Afterglow developers\nLicense: Expat\n ${text}\n")
file(WRITE ${doc}/changelog
  "afterglow (${CPACK_PACKAGE_VERSION}) stable; urgency=medium\n\n"
  "  * The show in a window and headless, its recordings, and the console program.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${CPACK_AFTERGLOW_CHANGELOG_DATE}\n")

# Compressed the way Debian's tools do: best compression, no name or time stamp.
foreach(f ${doc}/changelog ${tree}/share/man/man6/afterglow.6)
  execute_process(COMMAND gzip -9nf ${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "debian-package.cmake: gzip ${f} failed")
  endif()
endforeach()
