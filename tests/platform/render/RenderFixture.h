#pragma once
// The harness on the render tests' own content folder, with the screen size of a phone held in portrait.
#include "tests/support/Harness.h"

namespace botyard::test {

class RenderTest : public HarnessTest {
 protected:
  explicit RenderTest(HarnessOptions options = {.content = TestContent("platform/render/content")})
      : HarnessTest(std::move(options)) {}
};

}  // namespace botyard::test
