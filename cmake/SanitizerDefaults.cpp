// Compiled into every executable of a sanitizer build (BOTYARD_SANITIZE): the options the sanitizer runtime
// starts with. ASAN_OPTIONS in the environment still overrides them.
//
// intercept_tls_get_addr=0. GCC 12's sanitizer runtime (and LLVM's before 17) intercepts __tls_get_addr to
// learn where each thread's dynamic TLS blocks lie, so that the leak checker can scan them. For a block that
// is not in static TLS it guesses: when the block starts 16 bytes past a 4 KiB boundary it takes it for a
// block of glibc 2.19–2.24, which kept its size and start in the 16 bytes before it, and reads those. glibc
// 2.25 and later (Debian has 2.36) keep no such header, and the block is an ordinary malloc'd chunk: one
// small chunk in 128 lands 16 bytes past a page boundary, and its neighbour's bytes are read as a range. The
// leak checker's tracer then dies scanning that range at exit ("Tracer caught signal 11 ... LeakSanitizer
// has encountered a fatal error") after every test has passed. Whether it happens depends only on where the
// allocator puts the block: the renderer tests met it through Mesa's dynamic TLS, with more or fewer
// llvmpipe threads (one per processor) and a longer or shorter environment (the clone's folder) moving the
// heap. tests/sanitizer reproduces it deterministically. Without the interception the leak checker does not
// scan dlopen'd libraries' dynamic TLS for roots; our own code keeps no heap pointers there.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
