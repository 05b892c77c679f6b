// Reading of network files.
//
// readNetwork reads a network file into a fresh network and checks every
// count, index, identifier and link against what the network can run with.
// No count sizes an allocation before the file has given what it counts:
// records and values are appended as they are read, so a damaged count costs
// no more memory than the bytes that follow it, from a file or a pipe alike.
#ifndef KAVRA_NETWORK_NETWORK_READER_H_
#define KAVRA_NETWORK_NETWORK_READER_H_

#include "network/kavra.h"
#include "network/value_stream.h"

// The format number of this edition's network files, and the size of the
// banner field that follows it.
const int kNetworkFileFormat = edition::kNetworkFileFormat;
const int kNetworkFileBannerSize = 40;

// Reads the rest of a network file, from just after its format number,
// into `net`, a network fresh from Kavra(). False when the file is truncated
// or any part of it is unusable; `net` is then only fit to be destroyed.
bool readNetwork(ValueReader& in, Kavra& net);

#endif  // KAVRA_NETWORK_NETWORK_READER_H_
