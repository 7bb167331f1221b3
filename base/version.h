// Private to base/: the plug-in's version, written here only. base.h gives
// it to the code; the resource script (plugin/clavonet.rc) and CMake read it
// from this file, so it holds nothing but these four lines.
#pragma once

#define CLAVONET_VERSION_MAJOR 1
#define CLAVONET_VERSION_MINOR 0
#define CLAVONET_VERSION_BUILD 5
#define CLAVONET_VERSION_REVISION 3
