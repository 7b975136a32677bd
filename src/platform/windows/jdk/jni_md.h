#pragma once

// What jni.h needs to know of Windows, for a cross build, which has another system's JDK.

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

using jbyte = signed char;
using jint = long;
using jlong = long long;
