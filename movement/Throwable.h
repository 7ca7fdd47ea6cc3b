#pragma once
// What the finger-follow rig throws when the finger is lifted. The hook (grid/H_hook) implements it; the
// grid sits above movement/, so the rig knows the hook only by this.
namespace botyard {

class Throwable {
 public:
  // Starts a throw; while one is under way it changes nothing.
  virtual void Shidelt() = 0;

 protected:
  ~Throwable() = default;
};

}  // namespace botyard
