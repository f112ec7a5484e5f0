// Geometry built on the matrix library: local frames, projection through a
// unit's camera, frames from two directions, turning frames and vectors toward
// each other, and angles of matrices and unit joints.
#pragma once
#include "platform/types.h"
#include "platform/vu0.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"

void CalcLocalPoint(const sceVu0FMATRIX a, const f32* p, f32* out);
void CalcLocalVector(const sceVu0FMATRIX a, const f32* v, f32* out);
void CalcAxisYtoVecZX(const f32* v, s32* first, s32* second);
void CalcAxisZtoVecYX(const f32* v, s32* first, s32* second);

// Projection onto the plane at screen distance d of a gLookAt camera. Points in
// front of such a camera have negative view z, and a point is accepted only
// when z / d > 0: callers pass a NEGATIVE d (the cameras use -0.2) to accept
// points in front of the camera. out.x then grows to the right and out.y
// upward; a positive d accepts only points behind the camera.
s32 CalcWorldToView(const PlWork* unit, const f32* point, f32* out, f32 d);
s32 CalcWorldToView2(const struct CameraWork* camera, const f32* point, f32* out, f32 d);
s32 CalcViewToWorld(const PlWork* unit, const f32* s, f32* out, f32 z, f32 d);

void MakeMatrixVecYVecZ(const f32* y, const f32* z, sceVu0FMATRIX out);
void MakeMatrixVecZVecY(const f32* z, const f32* y, sceVu0FMATRIX out);
void CalcMatrixVecY(const sceVu0FMATRIX a, const f32* v, sceVu0FMATRIX out);
void CalcMatrixVecZ(const sceVu0FMATRIX a, const f32* v, sceVu0FMATRIX out);
void CalcMidMatrix(const sceVu0FMATRIX a, const sceVu0FMATRIX b, sceVu0FMATRIX out, f32 rate);
s32 CalcMidMatrixAng(const sceVu0FMATRIX a, const sceVu0FMATRIX b, sceVu0FMATRIX out, s32 max_angle);

void GetAngleFromMat(const sceVu0FMATRIX m, s32* out);
s32 GetPlPartsAngleX(const PlWork* unit, s32 part);
s32 GetPlPartsAngleZ(const PlWork* unit, s32 part);

s32 VectorTurnToVectorNVEC(const f32* a, const f32* b, f32* axis);
s32 VectorTurnToVectorAng(f32* v, const f32* target, s32 max_angle);
void VectorTurnToVectorRate(f32* v, const f32* target, f32 rate);
