// RecordingDrawBackend: a DrawBackend that keeps every command, for tests.
//
// Each primitive is stored with the state it was drawn in (colour, blending,
// bound texture, the sum of the translations on the matrix stack, and the
// display list being compiled, 0 outside one), so tests can assert vertex
// lists, colours and draw order without a GL context. Display lists are
// numbered from 1 and never run: callLists is recorded with its bytes.
#ifndef KAVRA_GUI_RECORDING_DRAW_BACKEND_H_
#define KAVRA_GUI_RECORDING_DRAW_BACKEND_H_

#include <string>
#include <vector>

#include "gui/draw.h"

struct DrawCommand {
  enum Kind {
    COLOR, BLENDING, PRIMITIVE, PUSH, POP, TRANSLATE, SCALE, BIND_TEXTURE, UNBIND_TEXTURE,
    GEN_LISTS, DELETE_LISTS, BEGIN_LIST, END_LIST, CALL_LISTS
  };
  Kind kind;
  Float4 value;                  // COLOR: r g b a; TRANSLATE, SCALE: x y
  bool on = false;               // BLENDING
  Primitive primitive = Primitive::Lines;
  std::vector<Int2> vertices;    // PRIMITIVE
  std::vector<Float2> texCoords; // PRIMITIVE, empty when untextured
  const Texture* texture = nullptr;  // BIND/UNBIND_TEXTURE; PRIMITIVE: bound texture
  int unit = 0;                  // BIND_TEXTURE
  unsigned list = 0;             // GEN/DELETE/BEGIN_LIST, CALL_LISTS base; PRIMITIVE: list compiled into
  int count = 0;                 // GEN/DELETE_LISTS
  std::string bytes;             // CALL_LISTS
  // State when a PRIMITIVE was drawn.
  Float4 color;
  bool blending = false;
  Float2 offset;                 // sum of translations in force
};

class RecordingDrawBackend : public DrawBackend {
 public:
  RecordingDrawBackend();

  void setColor(float r, float g, float b, float a) override;
  void setBlending(bool on) override;
  void drawPrimitive(Primitive type, const Int2* vertices, const Float2* texCoords, int count) override;
  void pushMatrix() override;
  void popMatrix() override;
  void translate(float x, float y) override;
  void scale(float sx, float sy) override;
  void bindTexture(Texture& texture, int unit) override;
  void unbindTexture(Texture& texture) override;
  unsigned genLists(int count) override;
  void deleteLists(unsigned base, int count) override;
  void beginList(unsigned list) override;
  void endList() override;
  void callLists(unsigned base, const unsigned char* bytes, int count) override;

  // Forgets the commands (the list numbering and the state go on).
  void clear() { commands.clear(); }
  // The commands of one kind, in order.
  std::vector<const DrawCommand*> ofKind(DrawCommand::Kind kind) const;
  // The primitives drawn outside display lists, in order.
  std::vector<const DrawCommand*> primitives() const;
  int matrixDepth() const { return static_cast<int>(offsets_.size()) - 1; }

  std::vector<DrawCommand> commands;

 private:
  DrawCommand& add(DrawCommand::Kind kind);

  Float4 color_;
  bool blending_;
  const Texture* texture_;
  unsigned compiling_;
  unsigned nextList_;
  std::vector<Float2> offsets_;
};

#endif  // KAVRA_GUI_RECORDING_DRAW_BACKEND_H_
