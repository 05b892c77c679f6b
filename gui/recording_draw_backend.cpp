/*
 * Each call updates the tracked state where it has any and appends one DrawCommand through add.
 * Primitives and list calls also copy the current colour, blending, texture and offset, so later
 * state changes do not alter them. The commands vector is the whole log, and ofKind and primitives
 * hand out pointers into it.
 */
#include "gui/recording_draw_backend.h"

RecordingDrawBackend::RecordingDrawBackend()
    : color_(1, 1, 1, 1), blending_(false), texture_(nullptr), compiling_(0), nextList_(1), offsets_(1) {}

// The reference holds only until the next add, which may move the vector's storage, so a caller
// must finish one command before adding another.
DrawCommand& RecordingDrawBackend::add(DrawCommand::Kind kind) {
  commands.emplace_back();
  commands.back().kind = kind;
  return commands.back();
}

void RecordingDrawBackend::setColor(float r, float g, float b, float a) {
  color_.set(r, g, b, a);
  add(DrawCommand::COLOR).value = color_;
}

void RecordingDrawBackend::setBlending(bool on) {
  blending_ = on;
  add(DrawCommand::BLENDING).on = on;
}

void RecordingDrawBackend::drawPrimitive(Primitive type, const Int2* vertices, const Float2* texCoords,
                                         int count) {
  DrawCommand& c = add(DrawCommand::PRIMITIVE);
  c.primitive = type;
  // With a count of 0 or less the pointers are not read, but the command is still recorded, with
  // empty lists.
  if (count > 0) {
    c.vertices.assign(vertices, vertices + count);
    if (texCoords != nullptr) c.texCoords.assign(texCoords, texCoords + count);
  }
  c.texture = texture_;
  c.list = compiling_;
  c.color = color_;
  c.blending = blending_;
  c.offset = offsets_.back();
}

void RecordingDrawBackend::pushMatrix() {
  // The copy on top takes the nested translations, and popping it brings the old sum back: after
  // (10, 5), a push and (3, 0), the offset is (13, 5), then (10, 5) again after the pop.
  offsets_.push_back(offsets_.back());
  add(DrawCommand::PUSH);
}

void RecordingDrawBackend::popMatrix() {
  // The bottom entry stays, so offsets_.back() is valid even after unmatched pops; the POP is
  // logged either way.
  if (offsets_.size() > 1) offsets_.pop_back();
  add(DrawCommand::POP);
}

void RecordingDrawBackend::translate(float x, float y) {
  // A translation compiled into a list is not executed at that moment, so it is logged without
  // moving the offset.
  if (compiling_ == 0) {
    offsets_.back().x += x;
    offsets_.back().y += y;
  }
  add(DrawCommand::TRANSLATE).value.set(x, y, 0, 0);
}

void RecordingDrawBackend::scale(float sx, float sy) { add(DrawCommand::SCALE).value.set(sx, sy, 1, 0); }

void RecordingDrawBackend::bindTexture(Texture& texture, int unit) {
  texture_ = &texture;
  DrawCommand& c = add(DrawCommand::BIND_TEXTURE);
  c.texture = &texture;
  c.unit = unit;
}

void RecordingDrawBackend::unbindTexture(Texture& texture) {
  texture_ = nullptr;
  add(DrawCommand::UNBIND_TEXTURE).texture = &texture;
}

unsigned RecordingDrawBackend::genLists(int count) {
  // A first request for 3 lists returns 1 and the next returns 4. Deleting lists does not free
  // their numbers for reuse.
  unsigned base = count > 0 ? nextList_ : 0;
  if (count > 0) nextList_ += static_cast<unsigned>(count);
  DrawCommand& c = add(DrawCommand::GEN_LISTS);
  c.list = base;
  c.count = count;
  return base;
}

void RecordingDrawBackend::deleteLists(unsigned base, int count) {
  DrawCommand& c = add(DrawCommand::DELETE_LISTS);
  c.list = base;
  c.count = count;
}

void RecordingDrawBackend::beginList(unsigned list) {
  compiling_ = list;
  add(DrawCommand::BEGIN_LIST).list = list;
}

void RecordingDrawBackend::endList() {
  compiling_ = 0;
  add(DrawCommand::END_LIST);
}

void RecordingDrawBackend::callLists(unsigned base, const unsigned char* bytes, int count) {
  DrawCommand& c = add(DrawCommand::CALL_LISTS);
  c.list = base;
  if (count > 0) c.bytes.assign(reinterpret_cast<const char*>(bytes), count);
  c.color = color_;
  c.blending = blending_;
  c.texture = texture_;
  c.offset = offsets_.back();
}

// The pointers go stale once another command is recorded or clear is called.
std::vector<const DrawCommand*> RecordingDrawBackend::ofKind(DrawCommand::Kind kind) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands)
    if (c.kind == kind) out.push_back(&c);
  return out;
}

std::vector<const DrawCommand*> RecordingDrawBackend::primitives() const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands)
    if (c.kind == DrawCommand::PRIMITIVE && c.list == 0) out.push_back(&c);
  return out;
}
