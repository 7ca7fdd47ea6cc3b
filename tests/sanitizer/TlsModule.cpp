// A library with a small thread-local block, loaded with dlopen: glibc gives each thread that touches it a
// block of its own from malloc.
thread_local long block[2];

extern "C" __attribute__((visibility("default"))) void* TouchTls() {
  block[0] = 1;
  return block;
}
