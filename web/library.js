// What SDL's browser audio calls from its inline JavaScript, kept in the build (emscripten's
// own SDL port asks for the same two).
mergeInto(LibraryManager.library, {
  halvik_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  halvik_sdl_needs: function () {},
});
