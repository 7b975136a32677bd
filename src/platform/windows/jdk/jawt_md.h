#pragma once

#include <windows.h>

// The start of what JAWT's `platformInfo` points to, for a cross build; see jni_md.h.
struct JAWT_Win32DrawingSurfaceInfo {
  HANDLE drawable;
  HDC hdc;
};
