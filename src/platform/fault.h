#pragma once

// Turns processor faults into exceptions: a last defence, on which no check relies. Only faults of
// the library's own instructions under the export guard are taken. The JVM gets all the others,
// and needs them for its null checks and safepoints.
namespace tempera {

// From now on a fault on this thread raises a RuntimeException that names it. On any other thread
// it raises a nameless failure. A fault inside a noexcept function still ends the process.
void installtranslator();

// Fuzzers clear this before the first context is made, so that a fault is a crash they can see.
inline bool translatefaults = true;

}  // namespace tempera
