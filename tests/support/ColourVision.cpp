/*
 * Simulates how a colour looks to each kind of colour vision and measures how far apart two
 * colours lie. SrgbToLinear comes first, channel by channel, since both Simulate and Lab work on
 * linear values. DeltaE then compares two results of Lab, not RGB colours.
 */
#include "tests/support/ColourVision.h"

#include <cmath>

namespace botyard::test {

namespace {

// Rows of each simulation matrix, as published (severity 1.0); glm takes columns, hence the transpose.
glm::mat3 Rows(const glm::vec3& r0, const glm::vec3& r1, const glm::vec3& r2) {
  return glm::transpose(glm::mat3(r0, r1, r2));
}

// Each row sums to 1 within rounding, so greys and white look the same to every vision.
const glm::mat3& Matrix(Vision v) {
  static const glm::mat3 kNormal(1.0f);
  static const glm::mat3 kProtan = Rows({0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f},
                                        {-0.003882f, -0.048116f, 1.051998f});
  static const glm::mat3 kDeutan = Rows({0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f},
                                        {-0.011820f, 0.042940f, 0.968881f});
  static const glm::mat3 kTritan = Rows({1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f},
                                        {0.004733f, 0.691367f, 0.303900f});
  switch (v) {
    case Vision::Normal: return kNormal;
    case Vision::Protanopia: return kProtan;
    case Vision::Deuteranopia: return kDeutan;
    case Vision::Tritanopia: return kTritan;
  }
  return kNormal;
}

float LabF(float t) {
  constexpr float kDelta = 6.0f / 29.0f;
  // Both branches give 6/29 at the threshold, so the curve has no jump. At 0 the line gives 4/29,
  // which makes the lightness of black 116 * 4/29 - 16 = 0.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0f * kDelta * kDelta) + 4.0f / 29.0f;
}

}  // namespace

std::string Name(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal vision";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

glm::vec3 Simulate(Vision v, const glm::vec3& linearRgb) {
  // The matrices can leave the range: pure red under protanopia gets a blue of -0.003882, clamped
  // to 0.
  return glm::clamp(Matrix(v) * linearRgb, glm::vec3(0.0f), glm::vec3(1.0f));
}

glm::vec3 Lab(const glm::vec3& rgb) {
  // Linear sRGB to XYZ, then over the D65 white.
  const glm::vec3 xyz = glm::transpose(glm::mat3(0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f,
                                                 0.1192f, 0.9505f)) *
                        rgb;
  const glm::vec3 white{0.95047f, 1.0f, 1.08883f};
  const float fx = LabF(xyz.x / white.x), fy = LabF(xyz.y / white.y), fz = LabF(xyz.z / white.z);
  // For white all three are about 1, which gives a lightness of 100 and nearly 0 on both colour
  // axes.
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float DeltaE(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

}  // namespace botyard::test
