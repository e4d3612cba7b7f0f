// The model table: the meshes that the model list loads and the drawers pick by number. An entry
// owns its mesh until the models are freed; entries nobody loaded stay null.
#pragma once

class CMesh3D;

constexpr int kModelCount = 500;
extern CMesh3D* models[kModelCount];

// Deletes every mesh of the table and sets every entry to null.
void reset_models();
