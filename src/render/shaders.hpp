#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace render::shaders {

// Lit meshes, one instance per disk or tile: the model matrix and the colour come per instance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation and scale, without computing an inverse per vertex.
  mat3 m = mat3(model);
  vec3 squares = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(squares, vec3(1e-8)));
  vWorld = world.xyz;
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

// A soft key light with wrap-around, a sky and ground ambient, a glossy highlight and a faint rim.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
uniform vec3 uLightColour;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 albedo = texture(uTexture, vUv).rgb * vColour.rgb;
  float wrapped = max((dot(n, uToLight) + 0.35) / 1.35, 0.0);
  vec3 ambient = mix(uGroundColour, uSkyColour, n.y * 0.5 + 0.5);
  vec3 halfway = normalize(uToLight + toEye);
  float gloss = pow(max(dot(n, halfway), 0.0), 36.0) * 0.28;
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.10;
  vec3 colour = albedo * (ambient + uLightColour * wrapped) + vec3(gloss + rim);
  fragColour = vec4(colour * vColour.a, vColour.a);
}
)";

// Sprites, particles, labels and the interface: pictures tinted by the vertex colour, and glyphs of the
// distance-field font with an optional dark outline. Output is premultiplied.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aStyle;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColour;
out vec2 vStyle;
void main() {
  vUv = aUv;
  vColour = aColour;
  vStyle = aStyle;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec2 vStyle;
uniform sampler2D uAtlas;
uniform float uEdge;
uniform float uOutlineEdge;
uniform float uOpacity;
out vec4 fragColour;
void main() {
  vec4 texel = texture(uAtlas, vUv);
  if (vStyle.x > 0.5) {
    float d = texel.a;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(uEdge - w, uEdge + w, d);
    float outline = smoothstep(uOutlineEdge - w, uOutlineEdge + w, d) * vStyle.y;
    float alpha = max(fill, outline);
    fragColour = vec4(vColour.rgb * fill, alpha) * vColour.a;
  } else {
    vec4 c = texel * vColour;
    fragColour = vec4(c.rgb * c.a, c.a);
  }
  fragColour *= uOpacity;
  if (fragColour.a < 0.002) discard;
}
)";

// The backdrop: a soft vertical gradient around the camera's background colour, lighter towards the top,
// with a gentle fall-off towards the corners, dithered.
inline constexpr const char* kBackgroundVertex = R"(#version 300 es
out vec2 vScreen;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColour;
void main() {
  vec3 colour = mix(uBottom, uTop, smoothstep(0.0, 1.0, vScreen.y));
  vec2 fromMiddle = vScreen - vec2(0.5, 0.6);
  colour *= 1.0 - 0.18 * dot(fromMiddle, fromMiddle);
  // A little noise, less than one step of eight-bit colour, so that the gradient shows no bands.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColour = vec4(colour + (noise - 0.5) / 255.0, 1.0);
}
)";

}  // namespace render::shaders
