#pragma once
// How the process's allocator is set up for the game: called first thing in main (and by benchmarks
// that stand in for the game's process).
namespace engine {

// The game runs on one thread (decoding workers come and go at start), so one malloc arena serves
// instead of one per thread; blocks of 256 KB and more (decoded pictures, their copies) are mapped on
// their own, so that freeing one gives its memory back instead of leaving a hole in the heap that
// counts as resident. Does nothing where the C library is not glibc.
void UseCompactAllocator();

}  // namespace engine
