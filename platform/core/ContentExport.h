#pragma once
// A live object written back as content: the node a scene or template file holds (name, tag, active flag,
// pose, components with their authored fields, children), written through the same field codecs the
// loader reads, so that building the node again gives an object with the same authored values.
#include <nlohmann/json_fwd.hpp>

namespace botyard {

class SceneObject;

class ContentExport {
 public:
  // References to objects inside `root`'s subtree are written relative to it (".", "Road/SpawnPoint"),
  // the rest as paths from the scene's roots ("/Confetti"): the node stands on its own as a template.
  // State fields are left out: content may not set them.
  static nlohmann::json Object(const SceneObject& root);
};

}  // namespace botyard
