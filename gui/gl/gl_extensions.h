// The OpenGL extension layer: entry points and extension flags beyond
// OpenGL 1.1, loaded through GLEW.
//
// glext::init() must be called once after the GL context has been made
// current (the world program calls it after creating its window). Before a
// successful init every flag is false and the entry points do nothing, so
// nothing can call through a null function pointer.
#ifndef KAVRA_GUI_GL_GL_EXTENSIONS_H_
#define KAVRA_GUI_GL_GL_EXTENSIONS_H_

#include <stddef.h>

namespace glext {

// Loads the entry points for the current context; true when they are ready.
// Later calls return the first call's result.
bool init();
bool isReady();

bool hasMultitexture();         // GL_ARB_multitexture (or GL 1.3)
bool hasTextureCompression();   // GL_ARB_texture_compression
bool hasS3TC();                 // GL_EXT_texture_compression_s3tc
bool hasGenerateMipmap();       // GL_SGIS_generate_mipmap
bool has3DTexture();            // GL_EXT_texture3D (or GL 1.2)

// glActiveTexture; texture unit 0 is the only one without the extension.
void activeTexture(unsigned textureUnitEnum);
// glCompressedTexImage2D.
void compressedTexImage2D(unsigned target, int level, unsigned internalFormat, int width,
                          int height, int border, size_t size, const void* data);

}  // namespace glext

#endif  // KAVRA_GUI_GL_GL_EXTENSIONS_H_
