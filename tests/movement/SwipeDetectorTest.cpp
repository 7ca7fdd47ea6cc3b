// Swipes from the primary pointer, and the logger that writes one line for each.
#include "movement/SwipeDetector.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "movement/SwipeLogger.h"
#include "platform/core/Input.h"
#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// StartPosition is printed first and EndPosition after "from", because a swipe carries its newest
// point as StartPosition and the point its travel began at as EndPosition. A tap from (500,500) to
// (521,500) therefore reads "Right (521,500) from (500,500)". The int casts drop any fraction of a
// pixel.
std::string Describe(const SwipeData& s) {
  return EnumName(s.Direction) + " (" + std::to_string(int(s.StartPosition.x)) + "," +
         std::to_string(int(s.StartPosition.y)) + ") from (" + std::to_string(int(s.EndPosition.x)) + "," +
         std::to_string(int(s.EndPosition.y)) + ")";
}

// The decor scene's detector (minimum 20 pixels) and logger, every swipe recorded as
// "Right (121,500) from (100,500)": direction, StartPosition, EndPosition.
class SwipeDetectorTest : public HarnessTest {
 protected:
  SwipeDetectorTest() : HarnessTest({.content = TestContent("movement/content_decor")}) {}

  void SetUp() override { Load("decor"); }
  // Also called from a test body to swap the scene, which replaces both pointers. The ASSERT
  // leaves only this function, so a caller carries on with a null detector. The logger is not
  // checked here.
  void Load(const std::string& scene) {
    LoadScene(scene);
    detector = Engine::FindObjectOfType<SwipeDetector>();
    ASSERT_NE(detector, nullptr);
    logger = detector->GetComponent<SwipeLogger>();
  }
  void Down(glm::vec2 at) { PointerDown(at); }
  void MoveTo(glm::vec2 at) { PointerMove(at); }
  void Up(glm::vec2 at) { PointerUp(at); }
  // No move comes between press and release, so the whole travel is judged at the release.
  void Tap(glm::vec2 from, glm::vec2 to) {
    Down(from);
    Up(to);
  }

  std::vector<std::string> swipes;
  // OnSwipe belongs to the class, not to one detector, so this single subscription keeps recording
  // after another scene is loaded. It must stay declared below swipes, which its handler fills:
  // members are built in order and destroyed in reverse.
  Subscription recorder = SwipeDetector::OnSwipe.Subscribe([this](SwipeData s) { swipes.push_back(Describe(s)); });
  SwipeDetector* detector = nullptr;
  SwipeLogger* logger = nullptr;
};

TEST_F(SwipeDetectorTest, APressAndReleaseSendsOneSwipeWhenTheTravelExceedsTheMinimum) {
  struct Case {
    const char* what;
    glm::vec2 to;  // from (500, 500)
    const char* swipe;  // nullptr: none
  };
  // Each axis is measured by itself: (480,480) lies about 28 pixels away along the diagonal, yet
  // neither axis passes 20. When one does, the longer axis picks the direction, so 10 across and
  // 40 down is Down.
  const Case cases[] = {
      {"20 pixels is not more than the minimum", {520, 500}, nullptr},
      {"nor is 20 pixels on both axes", {480, 480}, nullptr},
      {"21 pixels is", {521, 500}, "Right (521,500) from (500,500)"},
      {"equal travel is horizontal", {470, 530}, "Left (470,530) from (500,500)"},
      {"growing y is up", {500, 540}, "Up (500,540) from (500,500)"},
      {"shrinking y is down", {510, 460}, "Down (510,460) from (500,500)"},
      {"towards smaller x is left", {470, 500}, "Left (470,500) from (500,500)"},
  };
  for (const Case& c : cases) {
    swipes.clear();
    Tap({500, 500}, c.to);
    if (c.swipe) EXPECT_THAT(swipes, ElementsAre(c.swipe)) << c.what;
    else EXPECT_THAT(swipes, IsEmpty()) << c.what;
  }
}

TEST_F(SwipeDetectorTest, ASlowDragSendsASwipeEachTimeItsTravelSinceTheLastOneExceedsTheMinimum) {
  Down({100, 500});
  // One pixel per move makes each swipe fire at exactly 21 pixels, after which counting restarts
  // from that point: 100, 121, 142, 163, 184. Coarser steps would shift these positions.
  for (int x = 101; x <= 200; ++x) MoveTo({float(x), 500});
  Up({200, 500});
  EXPECT_THAT(swipes, ElementsAre("Right (121,500) from (100,500)", "Right (142,500) from (121,500)",
                                  "Right (163,500) from (142,500)", "Right (184,500) from (163,500)"))
      << "16 pixels left at the release: nothing more";
  // fingerUpPosition holds the point the next swipe would be measured from, and fingerDownPosition
  // the latest pointer position.
  EXPECT_EQ(detector->fingerUpPosition, glm::vec2(184, 500));
  EXPECT_EQ(detector->fingerDownPosition, glm::vec2(200, 500));
}

TEST_F(SwipeDetectorTest, OnlyAfterReleaseADragIsOneSwipeFromThePressToTheRelease) {
  detector->detectSwipeOnlyAfterRelease = true;
  Down({100, 500});
  // y drops a quarter pixel per step and ends at 475, so 100 pixels across outweigh 25 down. The
  // minimum is passed early in the drag, yet nothing may be sent before the release.
  for (int x = 101; x <= 200; ++x) MoveTo({float(x), 500 - float(x - 100) / 4});
  EXPECT_THAT(swipes, IsEmpty());
  Up({200, 475});
  EXPECT_THAT(swipes, ElementsAre("Right (200,475) from (100,500)"));
}

TEST_F(SwipeDetectorTest, AMinimumBelowZeroIsReportedAndAStillFingerStillSendsNothing) {
  // Clearing first means that only errors logged from this load onwards can satisfy the search
  // below.
  log.Clear();
  Load("unsound");
  bool reported = false;
  for (auto& [level, text] : log.Lines())
    reported = reported || (level == LogLevel::Error && text.find("minDistanceForSwipe") != std::string::npos);
  EXPECT_TRUE(reported);
  // Zero travel is more than a negative minimum, so a plain comparison would send a swipe for a
  // finger that never moved. One pixel of real movement is enough.
  Down({300, 300});
  Frames(10);
  EXPECT_THAT(swipes, IsEmpty());
  MoveTo({300, 301});
  EXPECT_THAT(swipes, ElementsAre("Up (300,301) from (300,300)"));
}

TEST_F(SwipeDetectorTest, TheLoggerWritesTheDirectionsNameAndNothingElse) {
  Tap({500, 500}, {600, 500});
  EXPECT_THAT(Infos(), ElementsAre("Swipe in Direction: Right"));
  Tap({500, 500}, {500, 600});
  Tap({500, 500}, {500, 400});
  Tap({500, 500}, {400, 500});
  // Infos still holds the line from the first tap, so the list grows instead of starting over.
  EXPECT_THAT(Infos(), ElementsAre("Swipe in Direction: Right", "Swipe in Direction: Up", "Swipe in Direction: Down",
                                   "Swipe in Direction: Left"));
}

TEST_F(SwipeDetectorTest, ALoggerOnceDisabledStaysSilentAlsoWhenEnabledAgain) {
  ASSERT_NE(logger, nullptr);
  logger->SetEnabled(false);
  Tap({500, 500}, {600, 500});
  logger->SetEnabled(true);
  Tap({500, 500}, {600, 500});
  // The logger sits on the detector's own object, so this switches the detector off and on as
  // well. The count of three shows that it still sends afterwards, and that the silence is the
  // logger's.
  logger->gameObject()->SetActive(false);
  logger->gameObject()->SetActive(true);
  Tap({500, 500}, {600, 500});
  EXPECT_EQ(swipes.size(), 3u) << "the swipes were sent";
  EXPECT_THAT(Infos(), IsEmpty());
}

}  // namespace
}  // namespace botyard::test
