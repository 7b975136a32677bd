#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include "matrix/angles.h"

namespace tempera {
namespace {

// 2^24 absorbs a 1 that is added to it, so the result tells which terms were summed first.
TEST(Matrix, TheInverseSumsFromZToX) {
  constexpr float big = 1 << 24;
  for (const vector3 column : {vector3{1, big, -big}, vector3{big, -big, 1}}) {
    const matrix columns{.row0{column.x, column.x, column.x},
                         .row1{column.y, column.y, column.y},
                         .row2{column.z, column.z, column.z}};
    EXPECT_EQ(columns.inversetransform({1, 1, 1}), (vector3{1, 1, 1}));
  }
}

TEST(Matrix, ACameraNegatesItsPositionBeforeConvertingIt) {
  buildsincostables();
  matrix camera;
  camera.setcamera({INT32_MIN, 5, -7}, {0, 16384, -16384});
  EXPECT_EQ(camera.row0, (vector3{1, 0, 0}));
  EXPECT_EQ(camera.row1, (vector3{0, 1, 0}));
  EXPECT_EQ(camera.row2, (vector3{0, 0, 1}));
  EXPECT_EQ(camera.translation, (vector3{-0x1p31F, -5, 7}));
}

}  // namespace
}  // namespace tempera
