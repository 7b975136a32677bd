#pragma once

#include "matrix/batch.h"
#include "matrix/matrix.h"
#include "model/draw.h"
#include "model/model.h"
#include "renderer/renderer.h"

namespace tempera {

// What a draw has found out about a model in view.
struct modelinview {
  matrix modelview;  // model space to camera space
  depthrange depths;
  bool fogged;
  bool pointlit;  // the model has normals, and the renderer the lights in its space
};

// The face pipeline: projects a lit model, and draws its faces and the particles from far to near.
void drawfaces(const model& mesh, renderer& scratch, const drawrequest& request,
               const modelinview& seen);

}  // namespace tempera
