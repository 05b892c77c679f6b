// The network's parameters, one table per edition.
//
// KAVRA_PARAMETERS(X) applies X(type, name, default) to every parameter in
// member order, which is also the order of the network file and of the
// dump. Kavra declares the members from it, initParms sets the defaults,
// and the file and the dump write and read it, so the five cannot drift
// apart. Types are those nested in Kavra.
//
// KAVRA_PARAMETER_ROLES declares, inside Kavra, what the editions name
// apart: the rates of enablement learning, the share of random response
// choice and the resolution of a sensor mode added without one.
#ifndef KAVRA_NETWORK_PARAMETERS_H_
#define KAVRA_NETWORK_PARAMETERS_H_

#if KAVRA_EDITION == 50

#define KAVRA_PARAMETERS(X)                              \
  X(ENABLEMENT, MIN_ENABLEMENT, 0.001)                   \
  X(ENABLEMENT, INITIAL_ENABLEMENT, 0.1)                 \
  X(double, DRIVE_ATTENUATION, 0.0)                      \
  X(double, ENABLEMENT_DECREASE_VELOCITY, 0.9)           \
  X(double, ENABLEMENT_INCREASE_VELOCITY, 0.1)           \
  X(double, FIRING_STRENGTH_LEARNING_DAMPER, 0.1)        \
  X(double, UTILITY_ASYMPTOTE, 10.0)                     \
  X(double, RESIDUAL_RESPONSE_RANDOMNESS, 0.01)          \
  X(int, DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL, 2)  \
  X(int, DEFAULT_NUM_EFFECT_EVENT_INTERVALS, 3)          \
  X(int, MAX_MEDIATORS, 200)                             \
  X(int, MAX_MEDIATOR_LEVEL, 3)                          \
  X(int, MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL, 2)        \
  X(int, MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL, 1)

#define KAVRA_PARAMETER_ROLES                                                 \
  /* Resolution of a sensor mode added without one. */                        \
  static constexpr SENSOR DEFAULT_SENSOR_RESOLUTION = 0.01f;                  \
  SENSOR defaultModeResolution() const { return DEFAULT_SENSOR_RESOLUTION; } \
  double increaseVelocity() const { return ENABLEMENT_INCREASE_VELOCITY; }   \
  double decreaseVelocity() const { return ENABLEMENT_DECREASE_VELOCITY; }   \
  double randomnessParameter() const { return RESIDUAL_RESPONSE_RANDOMNESS; }

#else

#define KAVRA_PARAMETERS(X)                              \
  X(ENABLEMENT, MIN_ENABLEMENT, 0.05)                    \
  X(ENABLEMENT, INITIAL_ENABLEMENT, 0.05)                \
  X(double, DRIVE_ATTENUATION, 0.0)                      \
  X(double, FIRING_STRENGTH_LEARNING_DAMPER, 0.1)        \
  X(double, LEARNING_DECREASE_VELOCITY, 0.9)             \
  X(double, LEARNING_INCREASE_VELOCITY, 0.1)             \
  X(double, RESPONSE_RANDOMNESS, 0.0)                    \
  X(double, UTILITY_ASYMPTOTE, 10.0)                     \
  X(int, DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL, 2)  \
  X(int, DEFAULT_NUM_EFFECT_EVENT_INTERVALS, 3)          \
  X(int, MAX_MEDIATORS, 200)                             \
  X(int, MAX_MEDIATOR_LEVEL, 3)                          \
  X(int, MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL, 3)        \
  X(int, MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL, 3)      \
  X(SENSOR, SENSOR_RESOLUTION, 0.0f)                     \
  X(int, LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL, 2)         \
  X(bool, LEARN_RECEPTOR_GOAL_VALUE, false)

#define KAVRA_PARAMETER_ROLES                                             \
  SENSOR defaultModeResolution() const { return SENSOR_RESOLUTION; }     \
  double increaseVelocity() const { return LEARNING_INCREASE_VELOCITY; } \
  double decreaseVelocity() const { return LEARNING_DECREASE_VELOCITY; } \
  double randomnessParameter() const { return RESPONSE_RANDOMNESS; }

#endif

#endif  // KAVRA_NETWORK_PARAMETERS_H_
