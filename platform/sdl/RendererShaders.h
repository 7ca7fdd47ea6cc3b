#pragma once
// The renderer's shaders, without their version line (GlProgram adds the one for the context). Everything
// here is also valid GLSL ES 3.00.

namespace botyard::shaders {

// Lit primitives, one instance per mesh renderer, built twice: lit per pixel, and with VERTEX_LIT for flat
// surfaces (the ground), lit per vertex on a fine grid. A flat surface's normal is the same everywhere, so
// there only the highlight varies, and slowly; lighting it per pixel would cost a software rasteriser most of
// its frame. kMeshLighting goes before the stage that lights.
inline constexpr const char* kMeshVertexLitDefine = "#define VERTEX_LIT 1\n";

inline constexpr const char* kMeshLighting = R"(
uniform vec3 uToLight;         // unit vector towards the light
uniform vec3 uLightColour;     // colour times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;

vec3 Lit(vec3 albedo, vec3 normal, vec3 towardsEye) {
  vec3 n = normalize(normal);
  vec3 toEye = normalize(towardsEye);
  float lambert = max(dot(n, uToLight), 0.0);
  // Sky light from above, a darker bounce from below: shapes stay readable on their unlit side.
  vec3 hemisphere = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 halfway = normalize(uToLight + toEye);
  // x^24 by squaring: pow is slow on software rasterisers.
  float x = max(dot(n, halfway), 0.0);
  float x8 = x * x;
  x8 *= x8;
  x8 *= x8;
  float specular = x8 * x8 * x8 * 0.22 * step(0.0, dot(n, uToLight));
  return albedo * (hemisphere + uLightColour * lambert) + uLightColour * specular;
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMatrix0;
layout(location = 7) in vec3 aNormalMatrix1;
layout(location = 8) in vec3 aNormalMatrix2;
layout(location = 9) in vec4 aColour;
layout(location = 10) in float aUnlit;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uViewForward;
uniform float uOrthographic;  // 1: the eye direction is the same everywhere

#ifdef VERTEX_LIT
out vec3 vLit;
#else
// Towards the eye, not normalised: linear in the position, so interpolating it is exact.
out vec3 vToEye;
out vec3 vNormal;
flat out float vUnlit;
#endif
// Constant per mesh: flat, so a software rasteriser need not interpolate it for every pixel.
flat out vec4 vColour;

void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec3 toEye = mix(uCameraPosition - world.xyz, -uViewForward, uOrthographic);
  vec3 normal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
#ifdef VERTEX_LIT
  vLit = aUnlit < 0.5 ? Lit(aColour.rgb, normal, toEye) : aColour.rgb;
#else
  vToEye = toEye;
  vNormal = normal;
  vUnlit = aUnlit;
#endif
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef VERTEX_LIT
in vec3 vLit;
#else
in vec3 vToEye;
in vec3 vNormal;
flat in float vUnlit;
#endif
flat in vec4 vColour;

layout(location = 0) out vec4 fragColour;

void main() {
#ifdef VERTEX_LIT
  vec3 colour = vLit;
#else
  vec3 colour = vUnlit < 0.5 ? Lit(vColour.rgb, vNormal, vToEye) : vColour.rgb;
#endif
  fragColour = vec4(colour * vColour.a, vColour.a);
}
)";

// Textured, tinted quads: ribbons, billboards and particles in the world, and the UI in pixels. Built
// twice: with FILL for images with a fill method, without it for everything else, which then skips the fill
// arithmetic that a software rasteriser would otherwise run for every pixel.
inline constexpr const char* kQuadFillDefine = "#define FILL 1\n";

inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aFill;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColour;
#ifdef FILL
flat out vec4 vFill;
#endif

void main() {
  vUv = aUv;
  vColour = aColour;
#ifdef FILL
  vFill = aFill;
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColour;
#ifdef FILL
flat in vec4 vFill;
#endif

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColour;

#ifdef FILL
// How far along the fill this point of the image is, 0..1.
float FillPosition(int method, float origin, float clockwise, vec2 p) {
  if (method == 1) return origin < 0.5 ? p.x : 1.0 - p.x;
  if (method == 2) return origin < 0.5 ? p.y : 1.0 - p.y;
  // Radial: the angle from the origin's direction (0 bottom, 1 right, 2 top, 3 left).
  vec2 d = p - vec2(0.5);
  float start = (origin - 1.0) * 1.5707963;
  float angle = atan(d.y, d.x) - start;
  if (clockwise > 0.5) angle = -angle;
  return fract(angle / 6.2831853 + 2.0);
}
#endif

void main() {
#ifdef FILL
  // Image coordinates with y up, whatever the texture's row order.
  if (FillPosition(int(vFill.x + 0.5), vFill.y, vFill.w, vec2(vUv.x, 1.0 - vUv.y)) > vFill.z) discard;
#endif
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace botyard::shaders
