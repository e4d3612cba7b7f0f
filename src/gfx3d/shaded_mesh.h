// A flat-shaded mesh with blended edge lines (offered; the game draws its effects with
// draw_small_mesh).
//
// Vertices go through M = Ry(angleY) × Rx(angleX) × scale(sx, sy, sz) (row vectors: the y rotation
// acts first) and transform3, to (x, y) plus the result; faces are culled like draw_small_mesh's
// and lit by face_shade_level, and faces without a normal are skipped. An edge is three ints: a
// colour word (bits 0..15 the colour, bits 16..23 the opacity 0..15, bits 24..31 the face it
// belongs to) and two vertex numbers; it is drawn only when its face was. Meshes beyond 40
// vertices, 40 faces or 75 edges, or naming a vertex they do not have, are not drawn.
//
// Direct3D path: always a scene of its own (an open shared pass is closed first): the faces as a
// triangle list in their colours with alpha level × 16, so faces seen edge-on are more opaque, and
// the edges as a line list with alpha (opacity & 15) × 16, blended source alpha over the rest.
// Software path: fill_shaded_triangle for each face, then draw_blend_line for the edges.
#pragma once

#include <cstdint>

constexpr int kShadedMeshVertices = 40;
constexpr int kShadedMeshFaces = 40;
constexpr int kShadedMeshEdges = 75;

void draw_shaded_mesh(int32_t x, int32_t y, int32_t cullSign, const float* vertices, int32_t vertexCount,
                      const int32_t* faces, const uint16_t* faceColours, int32_t faceCount, const int32_t* edges,
                      int32_t edgeCount, float angleY, float angleX, float scaleX, float scaleY, float scaleZ);
