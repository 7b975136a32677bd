#pragma once

#include <cstdint>

namespace tempera {

// Whether an exception can leave a call of the library's own code that returns to `returnaddress`:
// the unwinder finds the frame, and the frame's exception table lists the call. A call of a
// function that the compiler knows to raise nothing, such as memset, is often not listed.
bool canthrowfrom(uintptr_t returnaddress);

}  // namespace tempera
