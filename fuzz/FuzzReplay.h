#pragma once
// Without libFuzzer (g++), a fuzz target is a plain program that runs each file, or each file in each folder
// (in name order), named on its command line through LLVMFuzzerTestOneInput, after LLVMFuzzerInitialize when
// the target has one. The input's name is printed before it runs, so a sanitizer report follows the input
// that caused it; `summary` may add what the target counted to the closing line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as with libFuzzer: a target without it links all the same.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace botyard::fuzz {

inline int ReplayMain(int argc, char** argv, const char* name, const std::function<std::string()>& summary = {}) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path p = argv[i];
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(p, ec)) {
      inputs.push_back(p);
    } else {
      std::fprintf(stderr, "%s: no file or folder at %s\n", name, p.c_str());
      return 2;
    }
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (auto& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", p.c_str());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  const std::string more = summary ? " (" + summary() + ")" : std::string();
  std::printf("%s: %zu inputs ran without a crash%s\n", name, inputs.size(), more.c_str());
  return 0;
}

}  // namespace botyard::fuzz
