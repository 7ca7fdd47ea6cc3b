// JavaScript that SDL's own JavaScript calls on without saying so to the linker: its audio resumes the
// page's audio context on the first touch, click or key (autoResumeAudioContext) and calls back into the
// program (dynCall). Pulled in with -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=botyard_sdl_support.
mergeInto(LibraryManager.library, {
  botyard_sdl_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  botyard_sdl_support: function () {},
});
