// What forced training teaches: on a T-maze, K forced trials, then free
// trials on the same maze, counting the steps each free trial takes to
// reach the food. K = 0 is the untrained brain.
//
// For each maze dimension, seed and K: a batch world with -TmazeTerrain
// -numPools 0 and the seed as its random seed runs K forced trials
// (-numTrainingTrials K -forcedResponseTrain); then forcing is switched off
// and the same world runs kFreeTrials trials in which the brain chooses
// every response. A free trial that has not reached the food after
// kStepCap steps counts kStepCap steps and is ended by a reset of the
// world. Brains are deterministic, so every run gives the same figures.
//
// Prints one table per dimension: for each K the median over the seeds of
// the mean steps of a free trial, the best and the worst seed, and how many
// free trials reached the food. With --csv=FILE every seed's figures go to
// FILE as well, which bench/plot_learning.py draws.
//
//   world_learning_bench [--dims=7,9,11] [--seeds=8] [--csv=learning.csv]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"

namespace {

const int kTrainingTrials[] = {0, 1, 2, 5, 10, 20};
const int kFreeTrials = 5;
const int kStepCap = 2000;

struct Outcome {
  double meanSteps = 0;  // per free trial
  int reached = 0;       // free trials that reached the food
  size_t pathLength = 0;
};

Outcome measure(int dimension, kavra_ulong seed, int forcedTrials) {
  WorldOptions o;
  o.graphics = false;
  o.animate = false;
  o.cycles = 1 << 30;
  o.tmazeTerrain = 1;
  o.numPools = 0;
  o.terrainDimension = dimension;
  o.randomSeed = seed;
  o.numTrainingTrials = forcedTrials;
  o.forcedResponseTrain = true;
  World w(o);
  std::string error;
  Outcome out;
  if (!initWorld(w, &error)) {
    fprintf(stderr, "%s", error.c_str());
    exit(1);
  }
  runWorld(w);
  out.pathLength = w.forcedPath.size();

  w.forcedResponseTrain = false;
  w.numTrainingTrials = kFreeTrials;
  resetTraining(w);
  resetWorld(w);
  int total = 0;
  for (int t = 0; t < kFreeTrials; t++) {
    int steps = 0;
    while (w.trial == t && steps < kStepCap) {
      stepWorld(w);
      steps++;
    }
    if (w.trial == t) {
      w.trial++;
      w.trialEndCountdown = -1;
      resetWorld(w);
    } else {
      out.reached++;
    }
    total += steps;
  }
  out.meanSteps = static_cast<double>(total) / kFreeTrials;
  return out;
}

std::vector<int> parseList(const char* text) {
  std::vector<int> values;
  for (const char* p = text; *p != '\0';) {
    char* end;
    values.push_back(static_cast<int>(strtol(p, &end, 10)));
    if (end == p) break;
    p = *end == ',' ? end + 1 : end;
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> dims = {7, 9, 11};
  int seeds = 8;
  FILE* csv = nullptr;
  for (int a = 1; a < argc; a++) {
    if (strncmp(argv[a], "--dims=", 7) == 0) {
      dims = parseList(argv[a] + 7);
    } else if (strncmp(argv[a], "--seeds=", 8) == 0) {
      seeds = atoi(argv[a] + 8);
    } else if (strncmp(argv[a], "--csv=", 6) == 0) {
      csv = fopen(argv[a] + 6, "w");
      if (csv == nullptr) {
        fprintf(stderr, "Cannot write %s\n", argv[a] + 6);
        return 1;
      }
    } else {
      fprintf(stderr, "usage: %s [--dims=7,9,11] [--seeds=8] [--csv=FILE]\n", argv[0]);
      return 1;
    }
  }
  if (csv != nullptr) fprintf(csv, "dimension,seed,forced_trials,mean_steps,reached,path\n");
  for (int dim : dims) {
    printf("\nT-maze %d x %d, %d seeds, %d free trials each (at most %d steps)\n\n", dim, dim,
           seeds, kFreeTrials, kStepCap);
    printf("| forced trials K | median steps | best seed | worst seed | reached the food |\n");
    printf("|---:|---:|---:|---:|---:|\n");
    for (int k : kTrainingTrials) {
      std::vector<double> means;
      int reached = 0;
      for (int seed = 1; seed <= seeds; seed++) {
        const Outcome o = measure(dim, static_cast<kavra_ulong>(seed), k);
        means.push_back(o.meanSteps);
        reached += o.reached;
        if (csv != nullptr) {
          fprintf(csv, "%d,%d,%d,%.1f,%d,%zu\n", dim, seed, k, o.meanSteps, o.reached,
                  o.pathLength);
        }
      }
      std::sort(means.begin(), means.end());
      const size_t n = means.size();
      const double median = n % 2 == 1 ? means[n / 2] : (means[n / 2 - 1] + means[n / 2]) / 2;
      printf("| %d | %.1f | %.1f | %.1f | %d / %d |\n", k, median, means.front(), means.back(),
             reached, seeds * kFreeTrials);
      fflush(stdout);
    }
  }
  if (csv != nullptr && fclose(csv) != 0) {
    fprintf(stderr, "Cannot write the CSV file\n");
    return 1;
  }
  return 0;
}
