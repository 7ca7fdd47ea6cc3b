// The test program plays levels as the game does: with the grid's level check, which the game's main installs
// at start-up, so a level that cannot be played is refused in every in-process run of the game scene too.
#include <gtest/gtest.h>

#include "flow/LevelManager.h"
#include "grid/Levell.h"

namespace botyard::test {
namespace {

class LevelCheckEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { LevelManager::levelCheck = &Levell::CheckPlayable; }
};

[[maybe_unused]] ::testing::Environment* const kLevelCheck =
    ::testing::AddGlobalTestEnvironment(new LevelCheckEnvironment);

}  // namespace
}  // namespace botyard::test
