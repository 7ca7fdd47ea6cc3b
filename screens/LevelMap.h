#pragma once
// The level map: every level reached, and a few locked ones beyond, as discs on a path that winds up the
// screen through the worlds, the level played next marked, each won level with its best stars, the bonus
// levels in their places (one after every bonusLevelStep - 1 regular levels, as the progression plays them).
// The track is dragged up and down and coasts on after a fling.
//
// A tap on a won level plays it again for stars (the progression stays where it is); a tap on the level
// played next plays it: from the home panel that is its PLAY, from the pause the level in the scene goes
// on (a level replayed for stars is given up for it).
//
// Only the discs in view exist: a handful of them are moved to the levels in view each frame, so a map of
// thousands of levels costs what one screenful does.
#include <string>
#include <vector>

#include "flow/WorldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "screens/MapScroll.h"

namespace botyard {

class LevelManager;
class MapNode;

class LevelMap : public Component {
 public:
  // The area the path is drawn on, as large as the canvas, and the layers below it that the dots, the world
  // banners and the discs go on, in that order from the back.
  Ref<UiRect> track;
  Asset<WorldTable> worlds;  // the sections' names and where they start; none: a world every 20 levels
  Ref<SceneObject> dotLayer;
  Ref<SceneObject> bannerLayer;
  Ref<SceneObject> nodeLayer;
  Template nodeTemplate;    // carries MapNode
  Template dotTemplate;     // one dot of the path between two levels
  Template bannerTemplate;  // a world's name across the path, with a UiText below it
  Ref<UiText> starsText;    // the stars earned in all
  Ref<UiText> chestText;    // how many more stars give a chest-room visit
  float spacing = 250.0f;   // canvas units from one level to the next, up the screen
  float amplitude = 250.0f; // how far the path swings left and right of the centre
  float worldGap = 120.0f;      // more room before the first level of a world, for its name
  float bottomMargin = 470.0f;  // room below the first level (the close control)
  float topMargin = 380.0f;     // room above the last level shown (the title bar)
  // Taps below and above these (canvas units from the bottom and the top) fall on the bars over the track.
  float barBottom = 250.0f;
  float barTop = 300.0f;
  int32_t lockedAhead = 5;      // locked levels shown past the one played next
  int32_t dotsPerGap = 3;
  float nodeRadius = 80.0f;     // how near a tap must come to a disc's centre

  // One place on the path.
  struct Stop {
    bool bonus = false;
    int number = 0;         // a regular level's number, or a bonus level's place (1 for the first bonus)
    std::string name;       // the template played there; "" when that level is a random pick
    enum class Kind { Won, Current, Locked } kind = Kind::Locked;
  };

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // How many stops the map shows, and the stop at an index (0 is the bottom one).
  int StopCount() const { return stopCount_; }
  Stop StopAt(int index) const;
  int CurrentIndex() const { return current_; }
  // Where a stop stands on the track, in canvas units from its bottom-left corner, at the scroll now.
  glm::vec2 StopPosition(int index) const;
  // The stop under a point of the track, or -1.
  int StopAtPoint(glm::vec2 point) const;
  // What a tap on the stop does (see above); a locked stop does nothing.
  void Choose(int index);
  MapScroll& Scroll() { return scroll_; }
  // The discs alive now (the pool), for checks that the map stays small.
  size_t PoolSize() const { return nodes_.size() + dots_.size(); }

 private:
  void ReadProgress();
  void PlayCurrent();
  void HandlePointer(float dt);
  void Close();
  void Layout();
  float TrackHeight() const;
  void FitRange();
  // Where a stop stands on the track before scrolling, and the first stop at or above a height.
  float StopY(int index) const;
  int FirstStopFrom(float y) const;
  float CurveX(float along) const;  // along: stop index, fractions between stops
  // The pool's object `i`, made when the pool is not that large yet, and switched on.
  static SceneObject* Pooled(std::vector<Ref<SceneObject>>& pool, size_t i, const Template& t,
                             const Ref<SceneObject>& layer);
  static void HideFrom(std::vector<Ref<SceneObject>>& pool, size_t first);

  MapScroll scroll_;
  // Progress as read when the map opened.
  int level_ = 1;
  int group_ = 0;  // regular levels between two bonus levels; 0 when there are none
  bool bonusNext_ = false;
  int current_ = 0;
  int stopCount_ = 1;
  std::vector<std::string> bonusNames_;

  std::vector<Ref<SceneObject>> nodes_, dots_, banners_;
  glm::vec2 pressAt_{0.0f};
  bool pressed_ = false;
};

}  // namespace botyard
