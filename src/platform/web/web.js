// The web board's calls into the page (page.js sets Module.page).
mergeInto(LibraryManager.library, {
  // The vertical sync: the show's stack unwinds here and is rewound when the page calls back.
  webWaitForFrame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForFrame(wakeUp);
    });
  },
  webFrameShown: function (frame, rgba, traceLine) {
    Module.page.frameShown(frame, rgba ? HEAPU8.subarray(rgba, rgba + 320 * 240 * 4) : null, UTF8ToString(traceLine));
  },
});
