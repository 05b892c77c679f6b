// Gradient (Perlin) noise in one, two and three dimensions, with octave sums.
//
// The lattice tables are process-wide, of a period B that is a power of two
// from 1 to 256 (initially 4). They are drawn from a fixed-seed generator and
// built lazily at the first noise call after a size change, so one size
// always gives the same tables and values. Noise is 0 at integer points and
// periodic in B along every axis. Axis values that are not finite give 0.
// Neither program uses the noise: it is offered for noise textures.
//
// One thread; the tables are not guarded.
#ifndef KAVRA_GUI_NOISE_H_
#define KAVRA_GUI_NOISE_H_

// Sets the period; anything but a power of two from 1 to 256 is refused
// (false) and the current size is kept.
bool setNoiseTableSize(int n);
int getNoiseTableSize();
void initNoiseTables();

double noise1D(double x);
double noise2D(const double v[2]);
double noise3D(const double v[3]);

void normalize2D(double v[2]);
void normalize3D(double v[3]);

// sum over n octaves of noise(point) / scale, scale *= alpha, point *= beta
// (0 for n <= 0).
double fractalNoise1D(double x, double alpha, double beta, int n);
double fractalNoise2D(double x, double y, double alpha, double beta, int n);
double fractalNoise3D(double x, double y, double z, double alpha, double beta, int n);

#endif  // KAVRA_GUI_NOISE_H_
