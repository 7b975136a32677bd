#include "rasterizer/fillers.h"

namespace tempera::TEMPERA_WIDTH {

// Still empty: the catalogue follows in the next commit.
constinit const fillertable fillers{};

}  // namespace tempera::TEMPERA_WIDTH
