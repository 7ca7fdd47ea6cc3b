// Places a dlopen'd library's dynamic TLS block 16 bytes past a 4 KiB boundary, the place where the
// sanitizer runtime takes the 16 bytes before a block for an old glibc's header (cmake/SanitizerDefaults.cpp),
// then exits and lets the leak checker run. Exit 0 when the leak check survives that; a tracer crash exits 1.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {
// Kept reachable, so that the leak check has nothing to report.
void* spacers[1 << 14];
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<void* (*)()>(dlsym(library, "TouchTls"));
  if (!touch) {
    std::fprintf(stderr, "dlsym: %s\n", dlerror());
    return 2;
  }
  // The allocator hands out 16-byte blocks one after another, 32 bytes apart (its own 16-byte header between
  // them): take them until the next one starts 16 bytes past a page boundary.
  constexpr std::uintptr_t kPage = 4096, kHeader = 16;
  std::size_t n = 0;
  for (; n < std::size(spacers); ++n) {
    spacers[n] = std::malloc(sizeof(long) * 2);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(spacers[n]) % kPage;
    if (at == kPage - kHeader) break;
  }
  const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(touch());
  std::printf("dynamic TLS block at %#lx (%lu past a page boundary)\n", static_cast<unsigned long>(block),
              static_cast<unsigned long>(block % kPage));
  if (block % kPage != kHeader) {
    std::fprintf(stderr, "the allocator put the block elsewhere: this run proves nothing\n");
    return 3;
  }
  return 0;
}
