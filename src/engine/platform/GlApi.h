#pragma once
// The one include for OpenGL: every engine file that calls GL includes this header and no
// other GL header. On the desktop libepoxy resolves the entry points for whichever context
// is current (GLX under X11, EGL under SDL's offscreen driver); Android uses GLES 3.0.
#if defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
