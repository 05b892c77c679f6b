// Small value records of the widget toolkit: pairs, triples and quadruples of
// ints, floats and doubles, and the integer window rectangle of a widget.
//
// Plain, copyable, public fields. The XML attribute readers fill the tuples by
// the first letter of each attribute name (xml_attributes.h); the widgets use
// them for positions, dimensions and colours.
#ifndef KAVRA_GUI_TUPLES_H_
#define KAVRA_GUI_TUPLES_H_

// The window rectangle of a widget, left/top edge first.
struct IntRect {
  int x1, y1, x2, y2;
  IntRect(int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  void set(int nx1, int ny1, int nx2, int ny2) { x1 = nx1; y1 = ny1; x2 = nx2; y2 = ny2; }
  bool operator==(const IntRect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
  bool operator!=(const IntRect& o) const { return !(*this == o); }
  const int* data() const { return &x1; }
  int* data() { return &x1; }
};

template <typename T>
struct Tuple2 {
  T x, y;
  Tuple2(T x = T(), T y = T()) : x(x), y(y) {}
  void set(T nx, T ny) { x = nx; y = ny; }
  // Divides both components; a zero divisor leaves them unchanged.
  Tuple2& operator/=(T d) {
    if (d != T()) { x /= d; y /= d; }
    return *this;
  }
  bool operator==(const Tuple2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Tuple2& o) const { return !(*this == o); }
};

template <typename T>
struct Tuple3 {
  T x, y, z;
  Tuple3(T x = T(), T y = T(), T z = T()) : x(x), y(y), z(z) {}
  void set(T nx, T ny, T nz) { x = nx; y = ny; z = nz; }
  bool operator==(const Tuple3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Tuple3& o) const { return !(*this == o); }
  const T* data() const { return &x; }
  T* data() { return &x; }
};

template <typename T>
struct Tuple4 {
  T x, y, z, w;
  Tuple4(T x = T(), T y = T(), T z = T(), T w = T()) : x(x), y(y), z(z), w(w) {}
  void set(T nx, T ny, T nz, T nw) { x = nx; y = ny; z = nz; w = nw; }
  bool operator==(const Tuple4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  bool operator!=(const Tuple4& o) const { return !(*this == o); }
  const T* data() const { return &x; }
  T* data() { return &x; }
};

typedef Tuple2<int> Int2;
typedef Tuple2<float> Float2;
typedef Tuple2<double> Double2;
typedef Tuple3<int> Int3;
typedef Tuple3<float> Float3;
typedef Tuple3<double> Double3;
typedef Tuple4<int> Int4;
typedef Tuple4<float> Float4;
typedef Tuple4<double> Double4;

#endif  // KAVRA_GUI_TUPLES_H_
