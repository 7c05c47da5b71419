#pragma once
// Counts of what this module holds, by kind: GDI objects, windows, timers and kernel
// handles (through the owners in common/win), requests to the service, parsed answers
// and search results. A host that runs all day must see every count come back after a
// search or an unload; Windows stops a process's drawing at 10,000 GDI or USER objects,
// and Wine does not count them at all. Test builds count (PD_LIVE_COUNTS); elsewhere
// the counters compile to nothing. Each module (each DLL) has counters of its own.
#include <atomic>
#include <cstddef>

namespace live {

enum class Kind { kGdi, kWindow, kTimer, kHandle, kRequest, kAnswer, kResult };
inline constexpr std::size_t kKinds = 7;
// Names as hosts and tests print them, in the order of Kind.
inline constexpr const char* kKindNames[kKinds] = {"gdi",      "windows", "timers", "handles",
                                                   "requests", "answers", "results"};

#ifdef PD_LIVE_COUNTS
inline constexpr bool kCounting = true;
inline std::atomic<long> g_counts[kKinds];
inline void Add(Kind kind, long delta) { g_counts[static_cast<std::size_t>(kind)] += delta; }
inline long Count(Kind kind) { return g_counts[static_cast<std::size_t>(kind)].load(); }
#else
inline constexpr bool kCounting = false;
inline void Add(Kind, long) {}
inline long Count(Kind) { return 0; }
#endif

// A member that counts its holder as one live object of kind K for as long as it
// lives, copies included; it takes no part in comparisons.
template <Kind K>
class Counted {
 public:
  Counted() { Add(K, 1); }
  Counted(const Counted&) { Add(K, 1); }
  Counted& operator=(const Counted&) { return *this; }
  ~Counted() { Add(K, -1); }
  friend bool operator==(const Counted&, const Counted&) { return true; }
};

}  // namespace live
