/*
 * Checks that the recording backend turns draw calls into DrawCommand records that can be
 * inspected afterwards. A primitive takes a copy of its vertices together with the colour,
 * blending, texture and translation in force at the call, so later state changes do not alter it.
 * Commands issued between beginList and endList are recorded under that list's number and kept
 * apart from direct drawing.
 */
#include "gui/recording_draw_backend.h"

#include "gtest/gtest.h"

namespace {

TEST(RecordingDrawBackendTest, PrimitivesKeepTheStateTheyWereDrawnIn) {
  RecordingDrawBackend rec;
  Texture* skin = reinterpret_cast<Texture*>(&rec);  // only its address is kept
  const Int2 quad[4] = {{0, 0}, {0, 5}, {5, 0}, {5, 5}};
  const Float2 tex[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  rec.setColor(0.5f, 0.25f, 1, 0.75f);
  rec.setBlending(true);
  rec.pushMatrix();
  rec.translate(2, 3);
  rec.pushMatrix();
  // This shift is undone by the next popMatrix, so the strip is recorded at (2, 3) rather than
  // (12, 13).
  rec.translate(10, 10);
  rec.popMatrix();
  rec.bindTexture(*skin, 0);
  rec.drawPrimitive(Primitive::TriangleStrip, quad, tex, 4);
  rec.unbindTexture(*skin);
  rec.popMatrix();
  rec.setBlending(false);
  // The count of 2 takes just the first two of quad's four vertices.
  rec.drawPrimitive(Primitive::Lines, quad, nullptr, 2);

  std::vector<const DrawCommand*> p = rec.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->primitive, Primitive::TriangleStrip);
  EXPECT_EQ(p[0]->vertices, std::vector<Int2>(quad, quad + 4));
  EXPECT_EQ(p[0]->texCoords, std::vector<Float2>(tex, tex + 4));
  EXPECT_EQ(p[0]->color, Float4(0.5f, 0.25f, 1, 0.75f));
  EXPECT_TRUE(p[0]->blending);
  EXPECT_EQ(p[0]->texture, skin);
  EXPECT_EQ(p[0]->offset, Float2(2, 3));
  EXPECT_EQ(p[1]->vertices.size(), 2u);
  EXPECT_TRUE(p[1]->texCoords.empty());
  EXPECT_FALSE(p[1]->blending);
  EXPECT_EQ(p[1]->texture, nullptr);
  EXPECT_EQ(p[1]->offset, Float2(0, 0));
  EXPECT_EQ(rec.matrixDepth(), 0);
}

TEST(RecordingDrawBackendTest, DisplayListsAreNumberedAndCompiledApart) {
  RecordingDrawBackend rec;
  EXPECT_EQ(rec.genLists(256), 1u);
  // The first call reserved lists 1 to 256, so the next range starts at 257.
  EXPECT_EQ(rec.genLists(3), 257u);
  EXPECT_EQ(rec.genLists(0), 0u);
  const Int2 v[2] = {{0, 0}, {1, 1}};
  rec.beginList(5);
  rec.drawPrimitive(Primitive::TriangleStrip, v, nullptr, 2);
  rec.translate(7, 0);  // inside a list: not part of the current offset
  rec.endList();
  const unsigned char bytes[3] = {65, 200, 10};
  rec.callLists(1, bytes, 3);
  EXPECT_TRUE(rec.primitives().empty());
  // ofKind also returns primitives compiled into a list, which primitives() leaves out.
  std::vector<const DrawCommand*> all = rec.ofKind(DrawCommand::PRIMITIVE);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->list, 5u);
  std::vector<const DrawCommand*> calls = rec.ofKind(DrawCommand::CALL_LISTS);
  ASSERT_EQ(calls.size(), 1u);
  // 200 is 0xC8 and 10 is a newline; the bytes are kept as given.
  EXPECT_EQ(calls[0]->bytes, std::string("A\xC8\n"));
  EXPECT_EQ(calls[0]->offset, Float2(0, 0));
}

}  // namespace
