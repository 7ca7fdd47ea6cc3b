// Cost of the path queries a walking robot makes every frame, and of one rope step.
#include "platform/path/PathCurve.h"
#include "platform/rope/RopeSim.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace botyard {
namespace {

// A winding closed track of the size a level uses: twelve points around a 20-unit field.
PathCurve LevelTrack() {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 12; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 12.0f;
    const float radius = i % 2 == 0 ? 10.0f : 7.0f;
    points.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
  }
  return PathCurve(std::move(points), true);
}

// Distances that jump around the track, so the binary search cannot lean on the cache of the last query.
std::vector<float> Distances(float length) {
  std::vector<float> distances(1024);
  for (std::size_t i = 0; i < distances.size(); ++i) {
    distances[i] = std::fmod(static_cast<float>(i) * 7.31f, 3 * length);
  }
  return distances;
}

void BM_PointAtDistance(benchmark::State& state) {
  const PathCurve track = LevelTrack();
  const std::vector<float> distances = Distances(track.Length());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(track.PointAtDistance(distances[i++ & 1023], EndMode::Loop));
  }
  state.counters["samples"] = static_cast<double>(track.SampledPoints().size());
}
BENCHMARK(BM_PointAtDistance);

void BM_RotationAtDistance(benchmark::State& state) {
  const PathCurve track = LevelTrack();
  const std::vector<float> distances = Distances(track.Length());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(track.RotationAtDistance(distances[i++ & 1023], EndMode::Loop));
  }
}
BENCHMARK(BM_RotationAtDistance);

// Both at once, as a walking robot asks every frame.
void BM_PoseAtDistance(benchmark::State& state) {
  const PathCurve track = LevelTrack();
  const std::vector<float> distances = Distances(track.Length());
  std::size_t i = 0;
  glm::vec3 point;
  glm::quat rotation;
  for (auto _ : state) {
    track.PoseAtDistance(distances[i++ & 1023], EndMode::Loop, point, rotation);
    benchmark::DoNotOptimize(point);
    benchmark::DoNotOptimize(rotation);
  }
}
BENCHMARK(BM_PoseAtDistance);

void BM_BuildTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LevelTrack().Length());
}
BENCHMARK(BM_BuildTrack);

// One frame of the hook's rope: 24 points, the end swinging; arg = frame time in 1/1000 s.
void BM_RopeStep(benchmark::State& state) {
  const float dt = static_cast<float>(state.range(0)) / 1000.0f;
  RopeSim rope(RopeSim::kDefaultPointCount, 8.0f);
  float time = 0.0f;
  for (auto _ : state) {
    time += dt;
    rope.Step(dt, {0.0f, 3.0f, 0.0f}, {3.0f * std::sin(time), 0.0f, 4.0f + std::cos(time)});
    benchmark::DoNotOptimize(rope.Points().data());
  }
}
BENCHMARK(BM_RopeStep)->Arg(16)->Arg(100);

}  // namespace
}  // namespace botyard
