#pragma once
// The level map's scrolling along one axis: the track follows the finger while it is down, then coasts
// with the speed the finger had when it let go, slowing down until it stops. It never leaves its range: a
// coast that reaches an end stops there. Units are the caller's (canvas units and seconds).
namespace botyard {

class MapScroll {
 public:
  // Speeds below this end a coast; a finger that stood still before letting go gives no coast at all.
  static constexpr float kStopSpeed = 15.0f;
  // The share of its speed a coast keeps after one second.
  static constexpr float kKeptPerSecond = 0.04f;
  static constexpr float kMaxSpeed = 9000.0f;

  void SetRange(float low, float high);
  // Goes to `position` (within the range) and stops.
  void Jump(float position);
  void Press(float finger);
  // The finger is now at `finger`, `dt` seconds after it was last seen.
  void Drag(float finger, float dt);
  void Release();
  // Coasts for `dt` seconds; nothing while the finger is down.
  void Step(float dt);

  float Position() const { return position_; }
  float Velocity() const { return velocity_; }
  bool Held() const { return held_; }
  // How far the finger has moved since it went down: a short one is a tap.
  float Travel() const { return travel_; }
  float Low() const { return low_; }
  float High() const { return high_; }

 private:
  void Clamp();
  float low_ = 0.0f, high_ = 0.0f;
  float position_ = 0.0f;
  float velocity_ = 0.0f;
  float finger_ = 0.0f;
  float travel_ = 0.0f;
  bool held_ = false;
};

}  // namespace botyard
