// The colour rule of every widget colour setter: a component is clamped to
// 0..255, then divided by 255 when it is above 1, so 0..1 values are taken as
// fractions and larger ones as byte intensities. NaN counts as 0.
#ifndef KAVRA_GUI_COLOR_RULE_H_
#define KAVRA_GUI_COLOR_RULE_H_

inline float colorComponent(float v) {
  if (!(v > 0)) return 0;
  if (v > 255) v = 255;
  return v > 1 ? v / 255 : v;
}

// Clamped to 0..1 (NaN counts as 0).
inline float unitComponent(float v) { return !(v > 0) ? 0 : v > 1 ? 1 : v; }

#endif  // KAVRA_GUI_COLOR_RULE_H_
