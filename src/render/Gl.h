/*
 * Declares one typed function pointer per OpenGL call, together with the constants those calls
 * take, inside namespace gl. Two macro lists hold the signatures, one for required functions and
 * one for optional timers, and expanding a list with a macro produces code for each entry. Load
 * must succeed, with a context current, before the pointers are called; the timer functions also
 * need HasTimers to be true. The pointers are shared by the whole program.
 */
#pragma once
// The OpenGL functions the renderer uses: the common subset of OpenGL ES 3.0 and
// OpenGL 3.3 core, loaded at start-up through the window backend's lookup function.
// No system GL header is included, so this builds and links without a GL library.
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// The pointers must use the driver's calling convention. On 32-bit Windows the called function
// removes its own arguments, so a mismatch would corrupt the stack.
#define SNACK_GLAPI __stdcall
#else
#define SNACK_GLAPI
#endif

namespace gl {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// clang-format off
#define SNACK_GL_FUNCTIONS(X) \
    X(const GLubyte*, GetString, (GLenum name)) \
    X(void, GetIntegerv, (GLenum pname, GLint* data)) \
    X(GLenum, GetError, ()) \
    X(void, Finish, ()) \
    X(void, Flush, ()) \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h)) \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h)) \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a)) \
    X(void, Clear, (GLbitfield mask)) \
    X(void, Enable, (GLenum cap)) \
    X(void, Disable, (GLenum cap)) \
    X(void, BlendFunc, (GLenum s, GLenum d)) \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da)) \
    X(void, DepthFunc, (GLenum f)) \
    X(void, DepthMask, (GLboolean on)) \
    X(void, CullFace, (GLenum mode)) \
    X(void, FrontFace, (GLenum mode)) \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a)) \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units)) \
    X(void, PixelStorei, (GLenum pname, GLint v)) \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data)) \
    X(void, GenBuffers, (GLsizei n, GLuint* out)) \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* ids)) \
    X(void, BindBuffer, (GLenum target, GLuint id)) \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage)) \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data)) \
    X(void, GenVertexArrays, (GLsizei n, GLuint* out)) \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* ids)) \
    X(void, BindVertexArray, (GLuint id)) \
    X(void, EnableVertexAttribArray, (GLuint index)) \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* ptr)) \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor)) \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices)) \
    X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei n)) \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count)) \
    X(GLuint, CreateShader, (GLenum type)) \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len)) \
    X(void, CompileShader, (GLuint s)) \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint* out)) \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei max, GLsizei* len, GLchar* log)) \
    X(void, DeleteShader, (GLuint s)) \
    X(GLuint, CreateProgram, ()) \
    X(void, AttachShader, (GLuint p, GLuint s)) \
    X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name)) \
    X(void, LinkProgram, (GLuint p)) \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint* out)) \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei max, GLsizei* len, GLchar* log)) \
    X(void, DeleteProgram, (GLuint p)) \
    X(void, UseProgram, (GLuint p)) \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name)) \
    X(void, Uniform1i, (GLint loc, GLint v)) \
    X(void, Uniform1f, (GLint loc, GLfloat v)) \
    X(void, Uniform2f, (GLint loc, GLfloat a, GLfloat b)) \
    X(void, Uniform3f, (GLint loc, GLfloat a, GLfloat b, GLfloat c)) \
    X(void, Uniform4f, (GLint loc, GLfloat a, GLfloat b, GLfloat c, GLfloat d)) \
    X(void, UniformMatrix4fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v)) \
    X(void, GenTextures, (GLsizei n, GLuint* out)) \
    X(void, DeleteTextures, (GLsizei n, const GLuint* ids)) \
    X(void, BindTexture, (GLenum target, GLuint id)) \
    X(void, ActiveTexture, (GLenum unit)) \
    X(void, TexImage2D, (GLenum t, GLint level, GLint ifmt, GLsizei w, GLsizei h, GLint border, GLenum fmt, GLenum type, const void* px)) \
    X(void, TexSubImage2D, (GLenum t, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum fmt, GLenum type, const void* px)) \
    X(void, TexParameteri, (GLenum t, GLenum pname, GLint v)) \
    X(void, GenFramebuffers, (GLsizei n, GLuint* out)) \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids)) \
    X(void, BindFramebuffer, (GLenum target, GLuint id)) \
    X(void, FramebufferTexture2D, (GLenum target, GLenum attach, GLenum textarget, GLuint tex, GLint level)) \
    X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, \
                              GLbitfield mask, GLenum filter)) \
    X(GLenum, CheckFramebufferStatus, (GLenum target)) \
    X(void, DrawBuffers, (GLsizei n, const GLenum* bufs)) \
    X(void, ReadBuffer, (GLenum src))
// clang-format on

// Not in OpenGL ES 3.0: GPU timers (desktop 3.3). Null where the context has none.
#define SNACK_GL_OPTIONAL_FUNCTIONS(X) \
    X(void, GenQueries, (GLsizei n, GLuint* out)) \
    X(void, DeleteQueries, (GLsizei n, const GLuint* ids)) \
    X(void, BeginQuery, (GLenum target, GLuint id)) \
    X(void, EndQuery, (GLenum target)) \
    X(void, GetQueryObjectuiv, (GLuint id, GLenum pname, GLuint* out)) \
    X(void, GetQueryObjectui64v, (GLuint id, GLenum pname, uint64_t* out)) \

// For GetError this yields the type PFN_GetError and "extern PFN_GetError GetError", so a call
// reads gl::GetError(). The argument list travels in its own parentheses, which keeps its commas
// from splitting the macro's arguments.
#define SNACK_GL_DECLARE(ret, name, args) \
    using PFN_##name = ret(SNACK_GLAPI*) args; \
    extern PFN_##name name;
// These are declarations only: each pointer needs exactly one definition in a source file. The
// lists themselves stay defined after the helper macro is gone, so they can be expanded again.
SNACK_GL_FUNCTIONS(SNACK_GL_DECLARE)
SNACK_GL_OPTIONAL_FUNCTIONS(SNACK_GL_DECLARE)
#undef SNACK_GL_DECLARE

// Looks every function up; false (with the first missing name in `missing`) when one is absent.
// The optional functions are looked up too and left null when absent.
bool Load(void* (*lookup)(const char* name), const char** missing = nullptr);
// True when the optional GPU timer functions are all there.
bool HasTimers();

// Constants (values from the Khronos registry).
inline constexpr GLenum FALSE_ = 0, TRUE_ = 1;
// GetError hands back one recorded error and clears it, so emptying the record takes a loop until
// this value.
inline constexpr GLenum NO_ERROR = 0;
inline constexpr GLenum VENDOR = 0x1F00, RENDERER = 0x1F01, VERSION = 0x1F02, SHADING_LANGUAGE_VERSION = 0x8B8C;
// Bits to combine: 0x4000 | 0x100 clears colour and depth in one call. Clear obeys the write
// masks, so depth stays as it was while DepthMask is off.
inline constexpr GLenum DEPTH_BUFFER_BIT = 0x100, COLOR_BUFFER_BIT = 0x4000;
// Switching DEPTH_TEST off also stops depth writes, whatever DepthMask says.
inline constexpr GLenum DEPTH_TEST = 0x0B71, BLEND = 0x0BE2, CULL_FACE = 0x0B44, SCISSOR_TEST = 0x0C11,
                        POLYGON_OFFSET_FILL = 0x8037;
// SRC_ALPHA with ONE_MINUS_SRC_ALPHA mixes by opacity: alpha 0.25 gives a quarter of the new
// colour and three quarters of the old. For a target's own alpha, ONE as the source factor adds up
// coverage: 0.5 over 0.5 gives 0.75.
inline constexpr GLenum ZERO = 0, ONE = 1, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303;
// LEQUAL lets a second surface at exactly the same depth draw, where LESS rejects it.
inline constexpr GLenum LESS = 0x0201, LEQUAL = 0x0203, GREATER = 0x0204;
// The unit meshes wind counter-clockwise seen from outside, so CCW as the front and BACK as the
// culled side keep their outer faces.
inline constexpr GLenum FRONT = 0x0404, BACK = 0x0405, CW = 0x0900, CCW = 0x0901;
// There is no quad mode in this subset, so a quad of four vertices takes six indices.
inline constexpr GLenum TRIANGLES = 0x0004;
// The type given to a draw call must match the index buffer's elements: UNSIGNED_SHORT for the
// uint16_t indices of MeshData.
inline constexpr GLenum BYTE = 0x1400, UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT = 0x1403, UNSIGNED_INT = 0x1405,
                        FLOAT = 0x1406;
// A vertex array remembers its ELEMENT_ARRAY_BUFFER binding, so unbinding that buffer while the
// array is bound detaches its indices. ARRAY_BUFFER is only noted when VertexAttribPointer runs.
inline constexpr GLenum ARRAY_BUFFER = 0x8892, ELEMENT_ARRAY_BUFFER = 0x8893;
inline constexpr GLenum STATIC_DRAW = 0x88E4, DYNAMIC_DRAW = 0x88E8, STREAM_DRAW = 0x88E0;
inline constexpr GLenum FRAGMENT_SHADER = 0x8B30, VERTEX_SHADER = 0x8B31;
// Shaders and programs report failure through these flags, not through GetError. The log length
// includes the closing null.
inline constexpr GLenum COMPILE_STATUS = 0x8B81, LINK_STATUS = 0x8B82, INFO_LOG_LENGTH = 0x8B84;
// Units count up from TEXTURE0, but a sampler uniform takes the plain number:
// ActiveTexture(TEXTURE0 + 2) goes with Uniform1i(loc, 2).
inline constexpr GLenum TEXTURE_2D = 0x0DE1, TEXTURE0 = 0x84C0;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800, TEXTURE_MIN_FILTER = 0x2801, TEXTURE_WRAP_S = 0x2802,
                        TEXTURE_WRAP_T = 0x2803, TEXTURE_COMPARE_MODE = 0x884C, TEXTURE_COMPARE_FUNC = 0x884D,
                        COMPARE_REF_TO_TEXTURE = 0x884E;
// The default minifying filter expects mipmaps, so a texture with a single level needs NEAREST or
// LINEAR set before it can be sampled.
inline constexpr GLint NEAREST = 0x2600, LINEAR = 0x2601, CLAMP_TO_EDGE = 0x812F;
// TexImage2D takes a sized internal format and a matching plain one, such as R8 with RED.
inline constexpr GLenum RED = 0x1903, RGBA = 0x1908, R8 = 0x8229, RGBA8 = 0x8058, DEPTH_COMPONENT = 0x1902,
                        DEPTH_COMPONENT16 = 0x81A5, DEPTH_COMPONENT24 = 0x81A6;
// Rows are assumed to start on 4-byte boundaries by default. A one-byte-per-pixel image 30 wide
// would be read as 32 per row unless UNPACK_ALIGNMENT is 1.
inline constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5, PACK_ALIGNMENT = 0x0D05;
// Binding FRAMEBUFFER sets both the read and the draw target; a blit between two framebuffers
// binds them separately. NONE suits a target that has depth but no colour.
inline constexpr GLenum FRAMEBUFFER = 0x8D40, READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9,
                        FRAMEBUFFER_COMPLETE = 0x8CD5, DEPTH_ATTACHMENT = 0x8D00, COLOR_ATTACHMENT0 = 0x8CE0,
                        NONE = 0, BACK_LEFT = 0x0402;
inline constexpr GLenum MAX_TEXTURE_SIZE = 0x0D33, SAMPLES = 0x80A9;
// Results are in nanoseconds: 1400000 is 1.4 ms. Only one TIME_ELAPSED query can run at a time, so
// timed passes cannot nest, and reading a result before it is available makes the CPU wait.
inline constexpr GLenum TIME_ELAPSED = 0x88BF, QUERY_RESULT = 0x8866, QUERY_RESULT_AVAILABLE = 0x8867;

}  // namespace gl
