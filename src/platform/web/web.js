// The web board's calls into the page (page.js sets Module.page).
mergeInto(LibraryManager.library, {
  // The vertical sync: the show's stack unwinds here and is rewound when the page calls back.
  // catchUp: -1, or how far a catch-up has come (per mille) while its frames are not shown.
  webWaitForFrame: function (catchUp) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForFrame(wakeUp, catchUp);
    });
  },
  // The picture's bytes (320x240 RGBA) as the show hands them over, by their count; none (null)
  // when it is shown later.
  webFrameShown: function (frame, rgba, bytes, traceLine) {
    Module.page.frameShown(frame, bytes ? HEAPU8.subarray(rgba, rgba + bytes) : null, UTF8ToString(traceLine));
  },
});
