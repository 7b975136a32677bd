#include "platform/surface.h"

#include <jawt_md.h>
#include <windows.h>

#include <string>

namespace tempera {

decltype(&JAWT_GetAWT) loadjawt(JNIEnv* env, jstring javahome) {
  std::wstring path(env->GetStringLength(javahome), L'\0');
  env->GetStringRegion(javahome, 0, jsize(path.size()), reinterpret_cast<jchar*>(path.data()));
  path += L"\\bin\\jawt.dll";
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) return nullptr;

  // A 32-bit runtime may export the name as __stdcall decorates it.
  FARPROC entry = GetProcAddress(library, "JAWT_GetAWT");
  if (entry == nullptr) entry = GetProcAddress(library, "_JAWT_GetAWT@8");
  return reinterpret_cast<decltype(&JAWT_GetAWT)>(reinterpret_cast<void (*)()>(entry));
}

bool blit(const void* platforminfo, const picture& source, const rectangle& part) {
  BITMAPINFO bitmapinfo{};
  BITMAPINFOHEADER& header = bitmapinfo.bmiHeader;
  header.biSize = sizeof header;
  header.biWidth = source.width;
  header.biHeight = -source.height;  // the top row first
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;

  // GDI clips, and counts the source's rows from the bottom whichever way they are stored.
  const auto sourcey = int32_t(int64_t(source.height) - part.y - part.height);
  HDC hdc = static_cast<const JAWT_Win32DrawingSurfaceInfo*>(platforminfo)->hdc;
  return SetDIBitsToDevice(hdc, part.x, part.y, part.width, part.height, part.x, sourcey, 0,
                           source.height, source.pixels, &bitmapinfo, DIB_RGB_COLORS) != 0;
}

}  // namespace tempera
