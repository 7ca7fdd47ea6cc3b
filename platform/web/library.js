// JavaScript that SDL's own JavaScript calls on without saying so to the linker: its audio hands every Web
// Audio context it opens to autoResumeAudioContext, which here is the page's (pre.js: resumed on a tap's
// end, a click or a key, suspended while the page is hidden) in place of emscripten's, which tries once on
// the first touchstart, mousedown or keydown; and it calls back into the program (dynCall). Pulled in with
// -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=botyard_sdl_support.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (ctx) { Module['botyardSound'](ctx); },
  botyard_sdl_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  botyard_sdl_support: function () {},
});
