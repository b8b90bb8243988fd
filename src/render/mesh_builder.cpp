#include "render/mesh_builder.hpp"

#include <cmath>

namespace render {

using engine::Vec2;
using engine::Vec3;

namespace {

// One point of a lathe's profile: distance from the axis, height, and the outward normal in that plane.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;
};

enum class CapMapping { Planar, Around };

// Turns a profile about the y axis into a strip of rings.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments, CapMapping mapping) {
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  const int ringSize = segments + 1;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    for (int s = 0; s <= segments; ++s) {
      float turn = static_cast<float>(s) / static_cast<float>(segments);
      float angle = turn * 2.0f * engine::mathf::Pi;
      float c = std::cos(angle), sn = std::sin(angle);
      MeshVertex v;
      v.position = {c * p.radius, p.y, sn * p.radius};
      v.normal = glm::normalize(Vec3(c * p.normal.x, p.normal.y, sn * p.normal.x));
      v.uv = mapping == CapMapping::Planar ? Vec2(0.5f + v.position.x, 0.25f + v.position.z * 0.5f)
                                           : Vec2(turn, 0.5f + (0.5f - p.y) * 0.5f);
      mesh.vertices.push_back(v);
    }
  }
  for (std::size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      auto at = [&](std::size_t ring, int seg) {
        return static_cast<std::uint16_t>(first + ring * static_cast<std::size_t>(ringSize) + static_cast<std::size_t>(seg));
      };
      std::uint16_t a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
      // Rings on the axis make half of their quads empty; those are left out.
      if (profile[i].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (profile[i + 1].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
}

// Makes every triangle front-facing from the side its vertex normals point to.
void OrientTriangles(MeshData& mesh) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // In a left-handed world a counter-clockwise triangle's cross product points away from the viewer.
    if (glm::dot(facing, a.normal + b.normal + c.normal) > 0.0f) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

}  // namespace

MeshData MeshBuilder::Cylinder(int segments) {
  // The rim is rounded by a quarter ellipse, flatter in height, since disks are squashed cylinders.
  constexpr float kRimAcross = 0.06f, kRimUp = 0.2f;
  constexpr int kRimSteps = 3;
  auto rim = [&](float yCentre, float ySign) {
    std::vector<ProfilePoint> points;
    for (int k = 0; k <= kRimSteps; ++k) {
      float t = static_cast<float>(k) / kRimSteps * engine::mathf::Pi * 0.5f;
      // From the cap's edge (t = 0) round to the side (t = pi / 2).
      float across = std::sin(t), up = std::cos(t);
      Vec2 normal = glm::normalize(Vec2(across / kRimAcross, up / kRimUp));
      points.push_back({0.5f - kRimAcross + across * kRimAcross, yCentre + ySign * up * kRimUp, {normal.x, normal.y * ySign}});
    }
    return points;
  };
  MeshData mesh;
  const float top = 0.5f, bottom = -0.5f;
  Lathe(mesh, {{0.0f, top, {0, 1}}, {0.5f - kRimAcross, top, {0, 1}}}, segments, CapMapping::Planar);
  std::vector<ProfilePoint> side = rim(top - kRimUp, 1.0f);
  std::vector<ProfilePoint> lower = rim(bottom + kRimUp, -1.0f);
  side.insert(side.end(), lower.rbegin(), lower.rend());
  Lathe(mesh, side, segments, CapMapping::Around);
  Lathe(mesh, {{0.5f - kRimAcross, bottom, {0, -1}}, {0.0f, bottom, {0, -1}}}, segments, CapMapping::Planar);
  OrientTriangles(mesh);
  return mesh;
}

MeshData MeshBuilder::Box() {
  MeshData mesh;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Vec2& c : corners) mesh.vertices.push_back({n * 0.5f + u * c.x + v * c.y, n, {c.x + 0.5f, 0.5f - c.y}});
    mesh.indices.insert(mesh.indices.end(), {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                                             first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
  }
  OrientTriangles(mesh);
  return mesh;
}

MeshData MeshBuilder::Quad() {
  MeshData mesh;
  const Vec3 n{0, 0, -1};
  mesh.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 1}}, {{0.5f, -0.5f, 0}, n, {1, 1}},
                   {{0.5f, 0.5f, 0}, n, {1, 0}}, {{-0.5f, 0.5f, 0}, n, {0, 0}}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  OrientTriangles(mesh);
  return mesh;
}

MeshData MeshBuilder::For(engine::MeshKind kind, std::string_view meshName) {
  switch (kind) {
    case engine::MeshKind::Cylinder: return Cylinder();
    case engine::MeshKind::Quad: return Quad();
    case engine::MeshKind::Box: return Box();
    case engine::MeshKind::Named: break;
  }
  if (meshName == "cylinder" || meshName == "disk") return Cylinder();
  if (meshName == "quad" || meshName == "plane") return Quad();
  return Box();
}

}  // namespace render
