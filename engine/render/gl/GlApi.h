/*
 * Keeps the function table and its loading in step by driving both from one macro list.
 * ENG_GL_FUNCTIONS hands each pair of pointer type and bare name to a macro X: GlApi expands it
 * into members that start as null, and load expands it again into lookups that fill them. The
 * members may be called only after load has returned true. Setting GL_GLES_PROTOTYPES to 0 has to
 * come before the GLES header, which then gives types and constants but declares no functions that
 * would have to be linked.
 */
#pragma once
// The GL entry points the back end calls, looked up at run time so that one build drives
// GLES 2.0 and desktop GL 2.1 (where the framebuffer calls may carry an EXT suffix). Private
// to the back end.

#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

#include "engine/render/gl/GlContext.h"

namespace eng::gl {

// The second argument is the GL name without its "gl", which load puts back: X(PFNGLCLEARPROC,
// Clear) is looked up as "glClear" and, if that gives null, as "glClearEXT". Each entry is
// required, so adding a function that one of the two GL flavours lacks makes load fail there and
// turns GPU drawing off. Every line but the last must end in its backslash, and a // comment among
// the entries would swallow all those after it, because the lines are joined first.
#define ENG_GL_FUNCTIONS(X)                                                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                                     \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
  X(PFNGLCLEARPROC, Clear)                                                             \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
  X(PFNGLCREATESHADERPROC, CreateShader)                                               \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
  X(PFNGLDISABLEPROC, Disable)                                                         \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                               \
  X(PFNGLENABLEPROC, Enable)                                                           \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                               \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
  X(PFNGLGETERRORPROC, GetError)                                                       \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
  X(PFNGLGETSTRINGPROC, GetString)                                                     \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
  X(PFNGLSCISSORPROC, Scissor)                                                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
  X(PFNGLVIEWPORTPROC, Viewport)

// Holds pointers only and owns no GL object or context; a call through it acts on the context
// current on the calling thread.
struct GlApi {
// X(PFNGLCLEARPROC, Clear) becomes the member "PFNGLCLEARPROC Clear = nullptr;". This helper macro
// is undefined right after use, while ENG_GL_FUNCTIONS stays defined because the source file with
// load expands it too.
#define ENG_GL_MEMBER(type, name) type name = nullptr;
  ENG_GL_FUNCTIONS(ENG_GL_MEMBER)
#undef ENG_GL_MEMBER

  // Fills every entry; false (logged, naming the first missing one) when any is absent.
  bool load(ProcLoader loader);
};

}  // namespace eng::gl
