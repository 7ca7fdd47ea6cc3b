// Input-script fuzzing: the bytes are an input script. Parsed, and when it parses, its events are played
// into the input model frame by frame. Whatever the bytes: a clear error or events, every pointer position
// finite and sane, no crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzReplay.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"

using namespace botyard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputScript script;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!script.Parse(text, "fuzz.jsonl", &error)) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  double t = 0.0;
  for (const auto& e : script.Events()) {
    switch (e.kind) {
      case InputScript::Event::Down: Input::QueuePointerDown(e.position); break;
      case InputScript::Event::Move: Input::QueuePointerMove(e.position); break;
      case InputScript::Event::Up: Input::QueuePointerUp(); break;
      case InputScript::Event::KeyPress: Input::QueueKey(e.key); break;
      case InputScript::Event::Cancel: Input::QueuePointerCancel(); break;
    }
    t += 1.0 / 60.0;
    Input::Latch(t);
    const glm::vec2 p = Input::PointerPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > Input::kMaxCoordinate ||
        std::abs(p.y) > Input::kMaxCoordinate)
      std::abort();
  }
  for (int i = 0; i < 3; ++i) Input::Latch(t += 1.0 / 60.0);
  return 0;
}

#ifndef BOTYARD_LIBFUZZER
int main(int argc, char** argv) { return botyard::fuzz::ReplayMain(argc, argv, "input_fuzz"); }
#endif
