// The sprite library: definitions from content, the rasteriser's shapes, and what happens to bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/ui/SpriteLibrary.h"

namespace botyard {
namespace {

namespace fs = std::filesystem;

// What the library reports while it is used (unknown names), and what the error log receives meanwhile
// (the problems of the files, as content errors).
struct ErrorLog {
  // Expected errors stay off the terminal while a log lives. The destructor turns stderr back on
  // whatever it was before, so where two logs overlap, the first to go already restores the
  // output.
  ErrorLog() { Log::SetStderr(false); }
  ~ErrorLog() { Log::SetStderr(true); }
  std::vector<std::string> lines;
  std::vector<std::string> logged;
  // The callback captures `this`, so an ErrorLog has to stay where it was built; a copy would
  // leave the sink filling the original's vector. Members are destroyed in reverse order, so the
  // subscription goes before `logged` does.
  Subscription sink = Log::AddSink([this](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) logged.push_back(text);
  });
  // The returned function points back at this log, so the log has to outlive the library that
  // holds it. The tests declare the log first for that reason.
  SpriteLibrary::ErrorSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// For definitions that must be valid. The checks here don't stop the test, so a refused definition
// falls back to a default SpriteDef instead of reading an empty optional, and the caller's own
// checks still run.
SpriteDef Parse(const std::string& text) {
  LoadContext ctx(nullptr, "sprites/test.json");
  auto def = SpriteDef::FromJson("test", nlohmann::json::parse(text), fs::temp_directory_path(), ctx);
  EXPECT_TRUE(def.has_value()) << text;
  EXPECT_EQ(ctx.ErrorCount(), 0) << text;
  return def.value_or(SpriteDef{});
}

// The process id keeps test processes running side by side out of each other's files, and the
// folder is emptied first in case an earlier process with the same id left one behind. The caller
// removes it when done.
fs::path FreshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("botyard-sprites-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(SpriteLibrary, ShippedSpritesLoadWithoutErrorsAndKnowTheirNativeSizes) {
  ErrorLog log;
  SpriteLibrary library(log.Sink());
  EXPECT_GE(library.LoadFolder(fs::path(BOTYARD_CONTENT_DIR) / "sprites"), 8);
  // The streamed `front()` is evaluated only when the check fails, which means the vector has an
  // entry; on success it is never called on an empty one.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(log.logged.empty()) << log.logged.front();
  for (const char* name : {"panel", "button", "circle", "ring", "star", "coin", "bar", "white"}) {
    // Checked before Find, because Find answers an unknown name with the white fallback, whose
    // size and pixel count would agree with each other just as well.
    EXPECT_TRUE(library.Contains(name)) << name;
    const SpriteDef& def = library.Find(name);
    SpriteImage image = def.Rasterise();
    EXPECT_EQ(image.size, def.size) << name;
    // Four values per pixel with no row padding: the 256 by 256 panel gives 262144.
    EXPECT_EQ(image.rgba.size(), size_t(def.size.x * def.size.y * 4)) << name;
  }
  EXPECT_EQ(library.NativeSize("panel"), glm::ivec2(256, 256));
  EXPECT_EQ(library.Find("panel").radius, 48.0f);
}

TEST(SpriteLibrary, UnknownNameFallsBackToWhiteAndIsReportedOnce) {
  ErrorLog log;
  SpriteLibrary library(log.Sink());
  const SpriteDef& first = library.Find("no-such-sprite");
  library.Find("no-such-sprite");
  // NativeSize takes the same fallback as Find. This is the third lookup of the name, and still
  // only one line may be reported.
  EXPECT_EQ(library.NativeSize("no-such-sprite"), first.size);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no-such-sprite"), std::string::npos);
  SpriteImage image = first.Rasterise();
  for (int y = 0; y < image.size.y; ++y) {
    for (int x = 0; x < image.size.x; ++x) EXPECT_EQ(image.At(x, y), glm::vec4(1.0f));
  }
  // Reporting is once per name, not once per library: a second unknown name adds its own line.
  library.Find("another");
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(SpriteRasteriser, CircleIsOpaqueInsideTransparentOutsideAndSoftOnItsEdge) {
  SpriteImage circle = Parse(R"({"shape": "circle", "size": [64, 64], "color": [1, 0, 0, 1]})").Rasterise();
  EXPECT_EQ(circle.At(32, 32), glm::vec4(1, 0, 0, 1));
  // The corner pixel's centre lies about 44.5 pixels from the middle, beyond any circle that fits
  // in 64 by 64, so its alpha must be exactly zero and not a soft edge value.
  EXPECT_EQ(circle.At(0, 0).w, 0.0f);
  EXPECT_EQ(circle.At(63, 63).w, 0.0f);
  // Transparent pixels keep the colour, so filtering never pulls in black.
  EXPECT_EQ(glm::vec3(circle.At(0, 0)), glm::vec3(1, 0, 0));
  // Anti-aliased: the edge row has partly covered pixels.
  int partial = 0;
  // Row 1 lies about 30.5 pixels above the middle, where a circle of radius 32 is only some 19
  // pixels wide, so the scan passes from outside to inside and out again and meets the edge twice.
  for (int x = 0; x < 64; ++x) {
    float a = circle.At(x, 1).w;
    if (a > 0.0f && a < 1.0f) ++partial;
  }
  EXPECT_GT(partial, 0);
}

TEST(SpriteRasteriser, ShapesCoverWhatTheyShould) {
  struct Case {
    const char* json;
    glm::ivec2 opaque;
    glm::ivec2 clear;
  };
  // The sample pixels sit clear of soft edges, so alpha can be compared exactly. In the rounded
  // rectangle, pixel (1, 1) is about 14.8 from the corner's centre at (12, 12), well past the
  // radius of 12, while (1, 16) is on the straight part of the left side.
  const Case cases[] = {
      // A ring is hollow.
      {R"({"shape": "ring", "size": [64, 64], "thickness": 8})", {2, 32}, {32, 32}},
      // A star is solid in the middle and empty between two points.
      {R"({"shape": "star", "size": [64, 64], "points": 5, "innerRatio": 0.4})", {32, 32}, {32, 60}},
      // A rounded rectangle has round corners but full edges.
      {R"({"shape": "roundedRect", "size": [64, 32], "radius": 12})", {1, 16}, {1, 1}},
      {R"({"shape": "coin", "size": [64, 64]})", {32, 32}, {1, 1}},
      {R"({"shape": "rect", "size": [8, 8]})", {0, 0}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SpriteImage image = Parse(c.json).Rasterise();
    EXPECT_EQ(image.At(c.opaque.x, c.opaque.y).w, 1.0f) << c.json;
    // A negative x marks a shape that fills its whole image, such as the plain rectangle, which
    // has no clear pixel to look up.
    if (c.clear.x >= 0) {
      EXPECT_EQ(image.At(c.clear.x, c.clear.y).w, 0.0f) << c.json;
    }
  }
}

TEST(SpriteRasteriser, BorderAndCoinDetailsUseTheirOwnColours) {
  SpriteImage button = Parse(R"({"shape": "roundedRect", "size": [100, 60], "radius": 10, "borderWidth": 6,
                                 "borderColor": [0, 0, 0, 1], "color": [1, 1, 1, 1]})")
                           .Rasterise();
  EXPECT_EQ(button.At(50, 2), glm::vec4(0, 0, 0, 1));  // in the border band
  EXPECT_EQ(button.At(50, 30), glm::vec4(1, 1, 1, 1));
  // The coin's rim is darker than its face.
  SpriteImage coin = Parse(R"({"shape": "coin", "size": [128, 128]})").Rasterise();
  // Both samples are in the middle column of a coin 128 high: row 4 is about 60 pixels from the
  // centre, in the rim, and row 30 about 34, on the face. The definition names no colour, so these
  // are the coin's defaults.
  const glm::vec4 rim = coin.At(64, 4);
  const glm::vec4 face = coin.At(64, 30);
  EXPECT_LT(rim.x + rim.y + rim.z, face.x + face.y + face.z);
  EXPECT_GT(face.x, face.z);  // gold, not grey
}

TEST(SpriteDef, SliceBordersDefaultToTheCornersAndAreClamped) {
  // Without a "slice" the border is radius plus border width, 48 + 4 = 52 on each side, so
  // stretching leaves the corners whole.
  EXPECT_EQ(Parse(R"({"shape": "roundedRect", "size": [256, 256], "radius": 48, "borderWidth": 4})").slice.pixels,
            glm::vec4(52));
  // Each side is capped at half the sprite: 16 fits within half the width, 20, but is cut to half
  // the height, 10. The order therefore alternates horizontal and vertical.
  EXPECT_EQ(Parse(R"({"shape": "roundedRect", "size": [40, 20], "radius": 16})").slice.pixels,
            glm::vec4(16, 10, 16, 10));
  EXPECT_EQ(Parse(R"({"shape": "circle", "size": [40, 40], "slice": [1, 2, 3, 4]})").slice.pixels,
            glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(Parse(R"({"shape": "rect", "size": [40, 40], "slice": 0})").slice.pixels, glm::vec4(0));
  EXPECT_EQ(Parse(R"({"shape": "circle", "size": [40, 40]})").slice.pixels, glm::vec4(0));
}

TEST(SpriteDef, BadDefinitionsAreRefusedWithAReasonInTheContentFormat) {
  // The two huge numbers are 2^32 + 1 and 2^32 + 3. Cut to 32 bits they would turn into a valid 1
  // and 3, so the range has to be checked before narrowing.
  struct Case {
    const char* json;
    const char* reason;  // the start of the one line reported
  } cases[] = {
      {R"({"size": [4, 4]})", "content: [sprites/bad.json] bad: needs \"shape\""},
      {R"({"shape": "hexagon", "size": [4, 4]})", "content: [sprites/bad.json] bad.shape: unknown value \"hexagon\""},
      {R"({"shape": "circle"})", "content: [sprites/bad.json] bad.size: size must be"},
      {R"({"shape": "circle", "size": [4.5, 4]})", "content: [sprites/bad.json] bad.size: expected an array of 2 whole"},
      // Colours have one notation: [r, g, b, a] from 0 to 1.
      {R"({"shape": "circle", "size": [4, 4], "color": "#ff0000"})", "content: [sprites/bad.json] bad.color: expected a colour"},
      {R"({"shape": "circle", "size": [4, 4], "color": [1, 0, 0]})", "content: [sprites/bad.json] bad.color: expected a colour"},
      {R"({"shape": "circle", "size": [4, 4], "color": [2, 0, 0, 1]})", "content: [sprites/bad.json] bad.color: expected a colour"},
      {R"({"shape": "star", "size": [4, 4], "points": 2})", "content: [sprites/bad.json] bad.points: points must be from 3 to 64"},
      {R"({"shape": "png"})", "content: [sprites/bad.json] bad.file: a png sprite needs a file"},
      {R"({"shape": "png", "file": "missing.png"})", "content: [sprites/bad.json] bad.file: cannot read the PNG header"},
      {R"({"shape": "circle", "size": [0, 4]})", "content: [sprites/bad.json] bad.size: size must be"},
      {R"({"shape": "circle", "size": [4294967297, 4]})", "content: [sprites/bad.json] bad.size: expected"},  // not 1
      {R"({"shape": "star", "size": [4, 4], "points": 4294967299})",  // not 3
       "content: [sprites/bad.json] bad.points: integer out of range"},
      {R"({"shape": "circle", "size": [4, 4], "color": "red"})", "content: [sprites/bad.json] bad.color: expected"},
      {R"({"shape": "roundedRect", "size": [4, 4], "radius": -1})",
       "content: [sprites/bad.json] bad.radius: radius must be from 0 to 4"},
      {R"([1, 2])", "content: [sprites/bad.json] bad: expected an object of SpriteDef fields"},
  };
  for (const Case& c : cases) {
    // A new log for each case, so the count below belongs to one definition alone.
    ErrorLog log;
    LoadContext ctx(nullptr, "sprites/bad.json");
    EXPECT_FALSE(SpriteDef::FromJson("bad", nlohmann::json::parse(c.json), fs::temp_directory_path(), ctx)) << c.json;
    // One mistake gives exactly one line, with no follow-up errors. It is an ASSERT because the
    // next line reads the first entry.
    ASSERT_EQ(log.logged.size(), 1u) << c.json;
    // `rfind` from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(log.logged[0].rfind(c.reason, 0), 0u) << log.logged[0];
  }
  // An unknown field is reported like one of a component, and the rest of the sprite stands.
  ErrorLog log;
  LoadContext ctx(nullptr, "sprites/odd.json");
  EXPECT_TRUE(SpriteDef::FromJson("odd", nlohmann::json::parse(R"({"shape": "circle", "size": [4, 4], "radus": 2})"),
                                  fs::temp_directory_path(), ctx));
  EXPECT_EQ(log.logged, std::vector<std::string>{"content: [sprites/odd.json] odd: unknown field \"radus\""});
}

TEST(SpriteLibrary, FolderProblemsAreReportedAndTheRestStillLoads) {
  fs::path folder = FreshFolder("mixed");
  // A tiny valid PNG header is enough for the native size: decoding happens in the front end.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0,    0,   0x01, 0x2c, 0, 0, 0, 0x50};
  std::ofstream(folder / "logo.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(folder / "a.json") << R"({"dot": {"shape": "circle", "size": [8, 8]},
                                          "oops": {"shape": "circle", "size": [8]},
                                          "logo": {"shape": "png", "file": "logo.png"}})";
  // The expected result needs a.json to be read before b.json; directory iteration itself promises
  // no order, so the library must keep to file names.
  std::ofstream(folder / "b.json") << R"({"dot": {"shape": "ring", "size": [16, 16]}})";
  std::ofstream(folder / "c.json") << "{ not json";
  std::ofstream(folder / "notes.txt") << "ignored";

  ErrorLog log;
  SpriteLibrary library(log.Sink());
  // Only "dot" and "logo" count: "oops" is refused, the second "dot" is dropped and c.json yields
  // nothing.
  EXPECT_EQ(library.LoadFolder(folder), 2);
  EXPECT_EQ(library.Find("dot").shape, SpriteShape::Circle);  // the first definition stays
  EXPECT_EQ(library.NativeSize("logo"), glm::ivec2(300, 80));
  EXPECT_TRUE(library.Find("logo").Rasterise().Empty());
  EXPECT_FALSE(library.Contains("oops"));
  const std::string mixed = "content: [" + folder.filename().string();
  // Comparing the whole list also fixes the order of the reports and shows that notes.txt causes
  // none.
  EXPECT_EQ(log.logged, (std::vector<std::string>{
                            mixed + "/a.json] oops.size: expected an array of 2 whole numbers",
                            mixed + "/b.json] dot: is defined more than once; the first definition stays",
                            mixed + "/c.json] not a JSON object of sprite name -> definition"}));
  fs::remove_all(folder);

  ErrorLog missing;
  SpriteLibrary empty(missing.Sink());
  // A missing folder is an ordinary result, zero sprites and one logged error, not an exception.
  EXPECT_EQ(empty.LoadFolder(fs::temp_directory_path() / "botyard-no-such-folder"), 0);
  EXPECT_EQ(missing.logged.size(), 1u);
}

}  // namespace
}  // namespace botyard
