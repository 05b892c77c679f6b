/*
 * Moves the world on one step through each creature's JozzState, which carries results from one
 * phase to the next. animateJozz uses up the pending move and, once it is spent, refreshes heading
 * and cell; senseJozz reads those and records what lies beside and ahead; respondJozz reads what
 * lies ahead and sets the next pending move. The order matters, since each phase relies on fields
 * written by the one before. stepWorld runs the phases, holds the brains back while a creature is
 * still moving, and handles manual keys, trial restarts, the forced path and the end of a trial.
 */
#include "world/simulation/world_step.h"

#include <math.h>
#include <stdio.h>

#include "network/kavra.h"
#include "world/geometry/vector3.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/forced_search.h"
#include "world/terrain/terrain.h"

namespace {}  // namespace

// With blockSize 2, x = 5 gives cell 2, x = -1 gives cell 0 and x = -2 gives cell -1. The result
// can lie off the grid, so senseCell tests another creature's cell with inside before indexing it.
void objectCell(const Terrain& t, const WorldObject& o, int* x, int* z) {
  float p[3];
  o.getPosition(p);
  *x = static_cast<int>(p[0] / t.blockSize);
  *z = static_cast<int>(p[2] / t.blockSize);
}

namespace {

// Objects closer than this (in block sizes) to a probe point are seen or
// eaten there.
const float kReach = 0.4f;

// No range check: x and z must lie on the grid.
const TerrainCell& cellAtIndex(const Terrain& t, int x, int z) { return t.cells[x][z]; }

void jozzCell(const World& w, int i, int* x, int* z) { objectCell(*w.terrain, *w.jozzes[i], x, z); }

// The centre of creature i's cell at its height, moved one block size along
// `direction` (normalised here).
void probePoint(const World& w, int i, const float direction[3], float out[3]) {
  // Starting from the stored cell's centre lets a creature standing off centre still probe the
  // middle of the next cell. With blockSize 1, cell (2, 3) and direction (0, 0, 1), the point has
  // x = 2.5 and z = 4.5.
  const JozzState& s = w.states[i];
  const float b = w.terrain->blockSize;
  float p[3];
  w.jozzes[i]->getPosition(p);
  Vector3 d(direction[0], direction[1], direction[2]);
  d.normalize();
  out[0] = (s.cellX + 0.5f) * b + d.x * b;
  out[1] = p[1] + d.y * b;
  out[2] = (s.cellZ + 0.5f) * b + d.z * b;
}

bool within(const float a[3], const float b[3], float distance) {
  return pointDistance(a, b) < distance;
}

bool isRamp(const TerrainCell& c) { return c.kind == RAMP; }

// The letter on cell n's block at `level`, as seen: 'A' + the stack entry
// (the blank block, entry 26, is kBlankFace); EMPTY where the stack ends.
int letterAt(const TerrainCell& n, int level) {
  if (level < 0 || level >= static_cast<int>(n.letters.size())) return EMPTY;
  return kFirstLetter + n.letters[level];
}

// The terrain between a creature's cell c and the cell n next to it in
// direction `up` (the opposite direction is `down`).
void terrainView(const Terrain& t, int cx, int cz, int nx, int nz, int up, int down,
                 CellView* view) {
  const TerrainCell& c = cellAtIndex(t, cx, cz);
  const TerrainCell& n = cellAtIndex(t, nx, nz);
  const int dh = n.height - c.height;
  // The rule shared by several rows: a step down is a drop, a step up a wall.
  auto byHeight = [&](int level) {
    if (dh < 0) {
      view->terrain = DROP_OFF;
    } else if (dh > 0) {
      view->terrain = WALL;
    } else {
      view->terrain = level;
    }
  };
  // rampDirection points uphill, and a slope falls one block over its two cells. With blockSize 1
  // and a ramp between heights 1 and 2, the upper cell slopes from 3 to 2.5 and the lower from 2.5
  // to 2, while flat cells of heights 2 and 1 have their floors at 3 and 2. Next to a flat cell of
  // equal height, the upper half is thus a drop and the lower half a wall.
  const bool cUpper = t.isUpperRampCell(cx, cz);
  const bool nUpper = t.isUpperRampCell(nx, nz);
  view->object = EMPTY;
  if (!isRamp(c) && !isRamp(n)) {
    if (dh < 0) {
      view->terrain = DROP_OFF;
    } else if (dh == 0) {
      view->terrain = PLATFORM;
      view->object = letterAt(n, c.height);
    } else {
      view->terrain = WALL;
      // Stack entry k fills the space from k to k + 1 blocks, so the block facing the creature is
      // one above its own top block. With c.height 1 and n.height 3, entry 2 is seen.
      view->object = letterAt(n, c.height + 1);
    }
    return;
  }
  if (!isRamp(c)) {  // c plain or landing, n a ramp
    if (c.kind == LANDING && n.rampDirection == up) {
      view->terrain = RAMP_UP;
    } else if (c.kind == LANDING && n.rampDirection == down) {
      view->terrain = RAMP_DOWN;
    } else {
      byHeight(nUpper ? DROP_OFF : WALL);
    }
    return;
  }
  if (!isRamp(n)) {  // c a ramp, n plain or landing
    if (n.kind == LANDING && (c.rampDirection == up || c.rampDirection == down)) {
      view->terrain = PLATFORM;
      view->object = letterAt(n, c.height);
    } else {
      // The mirror of the case above: at equal height, flat ground rises beside the upper half of
      // a ramp and falls away beside the lower half.
      byHeight(cUpper ? WALL : DROP_OFF);
    }
    return;
  }
  // Both ramps.
  if (c.rampDirection == up && n.rampDirection == up) {
    view->terrain = RAMP_UP;
  } else if (c.rampDirection == down && n.rampDirection == down) {
    view->terrain = RAMP_DOWN;
  } else {
    // Each outcome is WALL or DROP_OFF, which closed treats alike, so ramps that do not both run
    // the way the creature looks are shut to each other.
    byHeight(cUpper ? DROP_OFF : (nUpper ? WALL : DROP_OFF));
  }
}

// Whether a creature can not go into a cell it sees so.
int closed(const Jozz& jozz, const CellView& v) {
  // A mushroom closes its cell only once the creature has food, though forwardDistance refuses the
  // step either way. A pool closes nothing.
  return v.terrain == WALL || v.terrain == DROP_OFF || v.object == JOZZ ||
                 (v.object == MUSHROOM && jozz.gotFood)
             ? 1
             : 0;
}

// The distance of a forward move of creature i, 0 when it cannot move.
float forwardDistance(const World& w, int i) {
  const JozzState& s = w.states[i];
  const Terrain& t = *w.terrain;
  const float b = t.blockSize;
  // Reads what the last senseJozz stored, so sensing must come before the response.
  if (s.objectAhead == MUSHROOM || s.objectAhead == JOZZ) return 0.0f;
  int nx, nz;
  cellInDirection(s.heading, s.cellX, s.cellZ, nx, nz);
  if (!t.inside(nx, nz)) return 0.0f;
  const TerrainCell& c = cellAtIndex(t, s.cellX, s.cellZ);
  const TerrainCell& n = cellAtIndex(t, nx, nz);
  auto along = [&](const TerrainCell& cell) {
    return cell.rampDirection == s.upRampDirection || cell.rampDirection == s.downRampDirection;
  };
  if (isRamp(c) && !along(c)) return 0.0f;
  // Height may change only between two ramp cells; a landing and the ramp cell beside it have
  // equal heights.
  if (c.height != n.height && !(isRamp(c) && isRamp(n))) return 0.0f;
  if (!isRamp(c) && isRamp(n) && !along(n)) return 0.0f;
  // With blockSize 2 this move is 2.118 units long, against 2.236 from ramp to ramp and 2 on the
  // level.
  if ((c.kind == LANDING && isRamp(n)) || (isRamp(c) && n.kind == LANDING)) {
    return kLandingRampRun * b;
  }
  if (isRamp(c) && isRamp(n)) return kRampRun * b;
  return b;
}

bool trainingOn(const World& w) { return w.numTrainingTrials >= 0; }

}  // namespace

int headingOfForward(const float forward[3], float* yaw) {
  Vector3 f(forward[0], 0.0f, forward[2]);
  f.normalize();
  // A tie goes to the z axis: a forward of (1, 0, 1) gives HEADING_PLUS_Z.
  if (fabsf(f.z) >= fabsf(f.x)) {
    *yaw = f.z >= 0.0f ? 0.0f : 180.0f;
    return f.z >= 0.0f ? HEADING_PLUS_Z : HEADING_MINUS_Z;
  }
  *yaw = f.x >= 0.0f ? 270.0f : 90.0f;
  return f.x >= 0.0f ? HEADING_PLUS_X : HEADING_MINUS_X;
}

bool animateJozz(World& w, int i) {
  JozzState& s = w.states[i];
  Jozz& jozz = *w.jozzes[i];
  const Terrain& t = *w.terrain;
  // Remembered before the move is used up: a creature at rest still gets its heading and cell
  // refreshed below, but is not shifted or turned.
  const bool moving = s.moveRemaining > 0.0f;
  int c0x, c0z;
  jozzCell(w, i, &c0x, &c0z);
  if (moving) {
    if (s.moveKind == MOVE_FORWARD) {
      float amount = s.moveRemaining;
      if (w.animate && w.speedFactor * kForwardSpeed < amount) amount = w.speedFactor * kForwardSpeed;
      s.moveRemaining -= amount;
      jozz.forward(amount);
      int c1x, c1z;
      jozzCell(w, i, &c1x, &c1z);
      // Checked only on entering a new cell. Creatures are animated in index order, so of two
      // heading for one cell in the same step, the lower index gets it when both would arrive in
      // that step.
      if (c1x != c0x || c1z != c0z) {
        for (int k = 0; k < static_cast<int>(w.jozzes.size()); k++) {
          int kx, kz;
          if (k == i) continue;
          jozzCell(w, k, &kx, &kz);
          if (kx == c1x && kz == c1z) {
            // Another creature is there already: this one is pushed back.
            jozz.backward(amount);
            s.moveRemaining = 0.0f;
            break;
          }
        }
      }
    } else {
      float amount = s.moveRemaining;
      // At speedFactor 1 a turn of 90 degrees takes 18 calls of 5 degrees; without animate it
      // takes one.
      if (w.animate && w.speedFactor * kTurnSpeed < amount) amount = w.speedFactor * kTurnSpeed;
      s.moveRemaining -= amount;
      if (s.moveKind == MOVE_RIGHT) {
        jozz.right(amount);
      } else {
        jozz.left(amount);
      }
    }
  }
  // Until the move ends, the stored heading and cell stay those from before it.
  if (s.moveRemaining > 0.0f) return false;

  s.moveRemaining = 0.0f;
  float p[3];
  jozz.getPosition(p);
  int cx, cz;
  objectCell(t, jozz, &cx, &cz);
  if (moving) {
    // Settle a tenth of the way toward the centre of the cell.
    p[0] += ((cx + 0.5f) * t.blockSize - p[0]) * 0.1f;
    // Each finished move removes a tenth of the offset, so small errors do not pile up. With
    // blockSize 1 in cell 2, 2.3 becomes 2.32.
    p[2] += ((cz + 0.5f) * t.blockSize - p[2]) * 0.1f;
    jozz.setPosition(p);
  }
  float forward[3];
  jozz.getForward(forward);
  float yaw;
  const int heading = headingOfForward(forward, &yaw);
  s.heading = heading;
  s.upRampDirection = heading;
  s.downRampDirection = behind(heading);
  // Snapping to the exact yaw stops turning errors from adding up over many turns.
  if (moving) {
    float up[3] = {0.0f, 1.0f, 0.0f};
    jozz.setOrientation(yaw, up);
    jozz.forward(0.0f);
  }
  objectCell(t, jozz, &s.cellX, &s.cellZ);
  return true;
}

// The first match wins: off the grid, then creatures, live mushrooms, pools, and last the bare
// terrain with its letters. An object therefore hides the letter behind it.
CellView senseCell(const World& w, int i, int d, const float probe[3]) {
  const Terrain& t = *w.terrain;
  const JozzState& s = w.states[i];
  CellView view;
  int nx, nz;
  cellInDirection(d, s.cellX, s.cellZ, nx, nz);
  if (!t.inside(nx, nz)) return view;  // DROP_OFF, EMPTY
  view.inside = true;
  view.x = nx;
  view.z = nz;
  const int up = d;
  const int down = behind(d);

  // Objects are seen unless the creature stands across a ramp.
  const TerrainCell& c = cellAtIndex(t, s.cellX, s.cellZ);
  if (!isRamp(c) || c.rampDirection == up || c.rampDirection == down) {
    float p[3];
    probePoint(w, i, probe, p);
    const float reach = kReach * t.blockSize;
    for (int k = 0; k < static_cast<int>(w.jozzes.size()); k++) {
      float q[3];
      if (k == i) continue;
      w.jozzes[k]->getPosition(q);
      if (!within(q, p, reach)) continue;
      int kx, kz;
      objectCell(t, *w.jozzes[k], &kx, &kz);
      view.object = JOZZ;
      if (!t.inside(kx, kz) || !isRamp(cellAtIndex(t, kx, kz))) {
        view.terrain = PLATFORM;
      } else {
        // A slope climbing in direction d shows as RAMP_UP; a ramp running any other way shows as
        // RAMP_DOWN.
        view.terrain = cellAtIndex(t, kx, kz).rampDirection == up ? RAMP_UP : RAMP_DOWN;
      }
      return view;
    }
    for (const auto& m : w.mushrooms) {
      float q[3];
      m->getPosition(q);
      if (m->alive && within(q, p, reach)) {
        view.terrain = PLATFORM;
        view.object = MUSHROOM;
        return view;
      }
    }
    for (const auto& pool : w.pools) {
      float q[3];
      pool->getPosition(q);
      if (within(q, p, reach)) {
        view.terrain = PLATFORM;
        view.object = POOL;
        return view;
      }
    }
  }
  terrainView(t, s.cellX, s.cellZ, nx, nz, up, down, &view);
  return view;
}

void senseJozz(World& w, int i) {
  JozzState& s = w.states[i];
  const Jozz& jozz = *w.jozzes[i];
  const int h = s.heading;
  float right[3], left[3], forward[3];
  jozz.getRight(left);  // the right axis points to the creature's left
  for (int k = 0; k < 3; k++) right[k] = -left[k];
  jozz.getForward(forward);

  s.rightClosed = closed(jozz, senseCell(w, i, rightOf(h), right));
  s.leftClosed = closed(jozz, senseCell(w, i, leftOf(h), left));
  const CellView ahead = senseCell(w, i, h, forward);
  s.terrainAhead = ahead.terrain;
  s.objectAhead = ahead.object;
  s.forwardClosed = closed(jozz, ahead);
  // Stays kNoIndex when the cell ahead is off the terrain.
  s.aheadX = ahead.x;
  s.aheadZ = ahead.z;
}

void respondJozz(World& w, int i, int r) {
  JozzState& s = w.states[i];
  Jozz& jozz = *w.jozzes[i];
  // Taken before the response, because gotFood may be set during it; the EAT case needs to tell a
  // first meal from food already held.
  const bool heldFood = jozz.gotFood;
  if (r == kNoResponse) {
    s.response = jozz.cycle(s, kNoIndex);
  } else {
    s.response = r;
    if (r == EAT && s.objectAhead == MUSHROOM) jozz.gotFood = true;
    if (r == DRINK && s.objectAhead == POOL) jozz.gotWater = true;
  }
  switch (s.response) {
    case FORWARD:
      s.moveKind = MOVE_FORWARD;
      // A blocked move gives 0: the response stays recorded as FORWARD, but the creature does not
      // move.
      s.moveRemaining = forwardDistance(w, i);
      break;
    case RIGHT:
      s.moveKind = MOVE_RIGHT;
      s.moveRemaining = kTurnDegrees;
      break;
    case LEFT:
      s.moveKind = MOVE_LEFT;
      s.moveRemaining = kTurnDegrees;
      break;
    case EAT:
      if (!heldFood && jozz.gotFood && s.objectAhead == MUSHROOM) {
        float forward[3], p[3];
        jozz.getForward(forward);
        probePoint(w, i, forward, p);
        const float reach = kReach * w.terrain->blockSize;
        for (const auto& m : w.mushrooms) {
          float q[3];
          m->getPosition(q);
          // Uses the same probe point and reach as senseCell, so the mushroom seen ahead is among
          // those eaten. It stays in the list, marked dead, until resetWorld revives it.
          if (m->alive && within(q, p, reach)) m->alive = false;
        }
      }
      break;
    default:  // WAIT and DRINK leave the pending move as it is
      break;
  }
}

void resetWorld(World& w) {
  for (size_t i = 0; i < w.jozzes.size(); i++) {
    Jozz& jozz = *w.jozzes[i];
    jozz.brain->responseOverride = NULL_RESPONSE;
    jozz.reset();
    // With no mushrooms in the world, no response could meet this need; the same goes for pools
    // and thirst.
    if (w.mushrooms.empty()) jozz.setNeedMet(HUNGER);
    if (w.pools.empty()) jozz.setNeedMet(THIRST);
    JozzState& s = w.states[i];
    s.response = WAIT;
    s.moveKind = MOVE_FORWARD;
    // A move left over from the old trial would otherwise carry the creature away from its start.
    s.moveRemaining = 0.0f;
  }
  for (const auto& m : w.mushrooms) m->alive = true;
}

void resetTraining(World& w) {
  w.trial = 0;
  w.trialEndCountdown = kNoCountdown;
  w.restartTrial = kNoIndex;
  // Only a path in use is rewound. The kPathNotSearched and kNoPath markers stay, so the search is
  // neither skipped nor repeated.
  if (w.pathIndex > 0) w.pathIndex = 0;
}

void stepPaused(World& w) {
  for (int i = 0; i < static_cast<int>(w.jozzes.size()); i++) animateJozz(w, i);
}

void stepWorld(World& w) {
  const int n = static_cast<int>(w.jozzes.size());
  bool settled = true;
  for (int i = 0; i < n; i++) {
    // No early exit: the others must still advance when one is unfinished.
    if (!animateJozz(w, i)) settled = false;
  }
  if (!settled) return;
  // Sensing is finished for all creatures before the first one responds, so nobody senses a world
  // half changed by this step's responses.
  for (int i = 0; i < n; i++) senseJozz(w, i);

  if (w.runState == MANUAL) {
    if (w.selectedJozz < 0) return;
    if (w.pendingResponse != kNoResponse) {
      Kavra& brain = *w.jozzes[w.selectedJozz]->brain;
      brain.responseOverride = w.pendingResponse;
      respondJozz(w, w.selectedJozz, kNoResponse);
      brain.responseOverride = NULL_RESPONSE;
      w.pendingResponse = kNoResponse;
    }
    // Done even when no key is pending, as long as a creature is selected. The interrupted trial
    // then starts afresh on the first settled step outside MANUAL.
    if (w.trial < w.numTrainingTrials) w.restartTrial = w.trial;
    return;
  }

  if (w.restartTrial != kNoIndex) {
    // Copied first because resetTraining clears both trial and restartTrial. With 10 trials, a
    // restart at 3 resumes at 3, and one at 12 becomes 10, which ends training.
    const int trial = w.restartTrial;
    resetTraining(w);
    resetWorld(w);
    w.trial = trial < w.numTrainingTrials ? trial : w.numTrainingTrials;
    w.restartTrial = kNoIndex;
    // The reset put every creature back at its start: what each sensed
    // before it no longer holds, and the trial's first response must not
    // be carried out (nor learnt) from there.
    for (int i = 0; i < n; i++) {
      // With no move pending, this only refreshes the heading and cell that senseJozz needs.
      animateJozz(w, i);
      senseJozz(w, i);
    }
  }
  const bool forcing = w.forcedResponseTrain && w.trial < w.numTrainingTrials;
  if (forcing && w.pathIndex == kPathNotSearched) {
    const bool found = n > 0 && searchForcedPath(w, 0, w.forcedPath);
    w.pathIndex = found ? 0 : kNoPath;
    // The search tried every situation the creature can reach (it runs
    // once a program run, so this is said once).
    if (!found) {
      fprintf(stderr,
              "No path reaches food and water: training goes on without forced responses\n");
    }
  }

  bool allDone = true;
  for (int i = 0; i < n; i++) {
    Kavra& brain = *w.jozzes[i]->brain;
    if (forcing) {
      if (w.pathIndex >= 0 && w.pathIndex < static_cast<int>(w.forcedPath.size())) {
        brain.responseOverride = w.forcedPath[w.pathIndex++];
      } else {
        // Once the path is used up, or when none was found, the last forced response must not
        // linger. After the final trial it is resetWorld that clears it.
        brain.responseOverride = NULL_RESPONSE;
      }
    }
    respondJozz(w, i, kNoResponse);
    if (!(w.jozzes[i]->gotFood && w.jozzes[i]->gotWater)) allDone = false;
  }

  if (!trainingOn(w) || w.trial >= w.numTrainingTrials) return;
  // The first step with all creatures fed and watered sets the countdown to 1 and the next brings
  // it to 0, so the brains respond once more before the trial ends.
  if (allDone) w.trialEndCountdown = w.trialEndCountdown == kNoCountdown ? 1 : w.trialEndCountdown - 1;
  if (w.trialEndCountdown != 0) return;
  w.trialEndCountdown = kNoCountdown;
  w.trial++;
  if (w.forcedResponseTrain && w.pathIndex >= 0) w.pathIndex = 0;
  // Headings, cells and senses are not refreshed here; the next step does so before a brain
  // responds.
  resetWorld(w);
}
