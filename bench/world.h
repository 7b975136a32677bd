#pragma once

#include <optional>
#include <vector>

#include "ground/ground.h"
#include "harness.h"
#include "model/model.h"
#include "rendercontext/glyphset.h"
#include "sprite/sprite.h"

namespace tempera::bench {

// What a client draws in a frame: hills that fade into fog, a crowd on them, and an interface.
class world {
 public:
  static constexpr int crowd = 200;

  explicit world(screen& on);

  int tilecount() const { return int(visible_.size()); }

  void drawframe();

  // Textured and shadowed tiles, far to near.
  void drawground();

  // Each has 500 faces, and is copied, posed and drawn.
  void drawmodels(int count);

  // 2000 glyphs and 300 small sprites.
  void drawinterface() const;

 private:
  void look();
  void buildtiles();
  intvector standing(int number, int count) const;

  screen& on_;
  ground ground_;
  std::vector<groundpoint> visible_;
  model figure_;
  model posed_;
  model storage_;
  maskfont font_;
  sprite_32 icon_;
  sprite_8 badge_;
  int time_ = 0;
};

}  // namespace tempera::bench
