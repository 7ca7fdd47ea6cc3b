#pragma once
// Colour as players with a colour-vision deficiency see it, for tests that check what a frame shows: the
// simulations of Machado, Oliveira and Fernandes (2009) at full severity for protanopia, deuteranopia and
// tritanopia, applied to linear RGB, and CIELAB (D65) with the CIE76 colour difference.
#include <string>

#include <glm/glm.hpp>

namespace botyard::test {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
std::string Name(Vision v);
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

float SrgbToLinear(float c);
// Linear RGB as seen with `v`, clipped to the displayable range.
glm::vec3 Simulate(Vision v, const glm::vec3& linearRgb);
// CIELAB of a linear sRGB colour, D65 white (L 0..100).
glm::vec3 Lab(const glm::vec3& linearRgb);
// CIE76: the distance in CIELAB. About 2.3 is just noticeable; robots told apart at a glance need far more.
float DeltaE(const glm::vec3& labA, const glm::vec3& labB);

}  // namespace botyard::test
