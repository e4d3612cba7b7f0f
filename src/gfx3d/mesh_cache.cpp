// The ".tmp" mesh cache: the finished geometry, little-endian, no header and no padding: u32
// vertex count V, index count I, triangle count F, material count M; V vertices of eight f32
// (position, normal, texture u, v); I u16 indices; M 80-byte material records. A cache is used
// only when its length is exactly what the counts say, V and I fit the data model, I = 3F,
// M <= 30 and every index names a vertex; otherwise the model is parsed again.
#include <bit>
#include <cstring>
#include <vector>

#include "gfx3d/mesh.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

namespace {

constexpr size_t kCacheHead = 16;
constexpr size_t kVertexBytes = 32;
constexpr size_t kMaterialBytes = 80;

class Reader {
 public:
  explicit Reader(const uint8_t* p) : p_(p) {}
  uint32_t u32() {
    const uint32_t v = read_le32(p_);
    p_ += 4;
    return v;
  }
  uint16_t u16() {
    const uint16_t v = read_le16(p_);
    p_ += 2;
    return v;
  }
  float f32() { return std::bit_cast<float>(u32()); }
  plat::d3d::D3DCOLORVALUE colour() {
    plat::d3d::D3DCOLORVALUE c;
    c.r = f32();
    c.g = f32();
    c.b = f32();
    c.a = f32();
    return c;
  }

 private:
  const uint8_t* p_;
};

class Writer {
 public:
  void u32(uint32_t v) {
    uint8_t b[4];
    write_le32(b, v);
    bytes.insert(bytes.end(), b, b + 4);
  }
  void u16(uint16_t v) {
    uint8_t b[2];
    write_le16(b, v);
    bytes.insert(bytes.end(), b, b + 2);
  }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void colour(const plat::d3d::D3DCOLORVALUE& c) {
    f32(c.r);
    f32(c.g);
    f32(c.b);
    f32(c.a);
  }
  std::vector<uint8_t> bytes;
};

}  // namespace

bool CMesh3D::ReadCache(const char* path) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(path, bytes) || bytes.size() < kCacheHead) return false;
  Reader head(bytes.data());
  const uint64_t v = head.u32(), i = head.u32(), f = head.u32(), m = head.u32();
  const bool fits = v <= kMeshMaxVertices && i <= kMeshMaxIndices && i == 3 * f && m <= kMeshMaterials &&
                    bytes.size() == kCacheHead + kVertexBytes * v + 2 * i + kMaterialBytes * m;
  const uint8_t* indexBytes = bytes.data() + kCacheHead + kVertexBytes * (fits ? v : 0);
  for (uint64_t k = 0; fits && k < i; ++k)
    if (read_le16(indexBytes + 2 * k) >= v) {
      Trace("mesh cache ignored: an index names no vertex\n");
      return false;
    }
  if (!fits) {
    Trace("mesh cache ignored: its counts do not fit its length\n");
    return false;
  }

  Reader r(bytes.data() + kCacheHead);
  vertexCount = static_cast<int32_t>(v);
  indexCount = static_cast<int32_t>(i);
  triangleCount = static_cast<int32_t>(f);
  vertices = AllocVertices(vertexCount);
  indices = AllocIndices(indexCount);
  if ((vertexCount && !vertices) || (indexCount && !indices)) {
    Refuse("out of memory");
    return false;
  }
  for (int32_t k = 0; k < vertexCount; ++k) {
    D3DVERTEX& d = vertices[k];
    d.x = r.f32(), d.y = r.f32(), d.z = r.f32();
    d.nx = r.f32(), d.ny = r.f32(), d.nz = r.f32();
    d.tu = r.f32(), d.tv = r.f32();
  }
  for (int32_t k = 0; k < indexCount; ++k) indices[k] = r.u16();
  if (m > 0 && !materials[0] && materialCursor == 0) {
    for (uint64_t k = 0; k < m; ++k) {
      D3DMATERIAL* mat = AllocMaterial();
      if (!mat) break;
      mat->size = r.u32();
      mat->diffuse = r.colour();
      mat->ambient = r.colour();
      mat->specular = r.colour();
      mat->emissive = r.colour();
      mat->power = r.f32();
      mat->textureHandle = r.u32();
      mat->rampSize = r.u32();
      materials[materialCursor++] = mat;
    }
    materialCount = materialCursor;
  }
  return true;
}

void CMesh3D::WriteCache(const char* path) const {
  // Only materials that exist are written: the count a model names may exceed those it holds.
  int32_t m = 0;
  while (m < materialCount && m < kMeshMaterials && materials[m]) ++m;
  Writer w;
  w.u32(static_cast<uint32_t>(vertexCount));
  w.u32(static_cast<uint32_t>(indexCount));
  w.u32(static_cast<uint32_t>(triangleCount));
  w.u32(static_cast<uint32_t>(m));
  for (int32_t k = 0; vertices && k < vertexCount; ++k) {
    const D3DVERTEX& d = vertices[k];
    for (float x : {d.x, d.y, d.z, d.nx, d.ny, d.nz, d.tu, d.tv}) w.f32(x);
  }
  for (int32_t k = 0; indices && k < indexCount; ++k) w.u16(indices[k]);
  for (int32_t k = 0; k < m; ++k) {
    const D3DMATERIAL& mat = *materials[k];
    w.u32(mat.size);
    w.colour(mat.diffuse);
    w.colour(mat.ambient);
    w.colour(mat.specular);
    w.colour(mat.emissive);
    w.f32(mat.power);
    w.u32(mat.textureHandle);
    w.u32(mat.rampSize);
  }
  plat::write_file(path, w.bytes.data(), w.bytes.size());
}
