// OpenGL enumerant values used by the GL-free part of the toolkit.
//
// Images and the texture registry describe pixels and targets with the
// OpenGL constants they are uploaded with, but the core library includes no
// OpenGL header: the values are spelled out here and the GL layer checks
// them against the real headers at compile time (gui/gl_gpu_textures.cpp).
#ifndef KAVRA_GUI_GL_ENUMS_H_
#define KAVRA_GUI_GL_ENUMS_H_

namespace glenum {

// Pixel formats.
constexpr int RGB = 0x1907;              // 6407
constexpr int RGBA = 0x1908;             // 6408
constexpr int LUMINANCE = 0x1909;        // 6409
constexpr int LUMINANCE_ALPHA = 0x190A;  // 6410
constexpr int BGR = 0x80E0;              // 32992
constexpr int BGRA = 0x80E1;             // 32993

// Internal formats.
constexpr int LUMINANCE8 = 0x8040;          // 32832
constexpr int LUMINANCE8_ALPHA8 = 0x8045;   // 32837
constexpr int RGB8 = 0x8051;                // 32849
constexpr int RGBA8 = 0x8058;               // 32856
constexpr int COMPRESSED_RGBA_S3TC_DXT1 = 0x83F1;
constexpr int COMPRESSED_RGBA_S3TC_DXT3 = 0x83F2;
constexpr int COMPRESSED_RGBA_S3TC_DXT5 = 0x83F3;

// Texture targets.
constexpr int TEXTURE_1D = 0x0DE0;
constexpr int TEXTURE_2D = 0x0DE1;
constexpr int TEXTURE_3D = 0x806F;
constexpr int TEXTURE_CUBE_MAP = 0x8513;
constexpr int TEXTURE_CUBE_MAP_POSITIVE_X = 0x8515;
constexpr int TEXTURE_CUBE_MAP_NEGATIVE_X = 0x8516;
constexpr int TEXTURE_CUBE_MAP_POSITIVE_Y = 0x8517;
constexpr int TEXTURE_CUBE_MAP_NEGATIVE_Y = 0x8518;
constexpr int TEXTURE_CUBE_MAP_POSITIVE_Z = 0x8519;
constexpr int TEXTURE_CUBE_MAP_NEGATIVE_Z = 0x851A;

// Texture parameters and their values.
constexpr int TEXTURE_MAG_FILTER = 0x2800;
constexpr int TEXTURE_MIN_FILTER = 0x2801;
constexpr int TEXTURE_WRAP_S = 0x2802;
constexpr int TEXTURE_WRAP_T = 0x2803;
constexpr int GENERATE_MIPMAP = 0x8191;
constexpr int NEAREST = 0x2600;
constexpr int LINEAR = 0x2601;
constexpr int NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr int LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr int NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr int LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr int CLAMP = 0x2900;
constexpr int REPEAT = 0x2901;
constexpr int CLAMP_TO_BORDER = 0x812D;
constexpr int CLAMP_TO_EDGE = 0x812F;

}  // namespace glenum

#endif  // KAVRA_GUI_GL_ENUMS_H_
