#pragma once
// The encoder's rules for out-of-range options: they are replaced, never rejected.

namespace qr {

// Levels are 1 = L, 2 = M, 3 = Q, 4 = H; anything else means M.
inline int NormalLevel(int level) { return level >= 1 && level <= 4 ? level : 2; }

// Masks are 0..7; anything else means 0.
inline int NormalMask(int mask) { return mask >= 0 && mask <= 7 ? mask : 0; }

// Versions 1..40 are fixed; anything else asks for the smallest that fits.
inline bool IsAutomaticVersion(int version) { return version < 1 || version > 40; }

}  // namespace qr
