#pragma once
// The browser form's sizing rules in twips: which edge a pointer position grabs, what
// an edge drag makes of the form's size, and the whole-twips rectangle saved before
// maximising.
namespace webdesk {

// The form's cursor doubles as the edge-drag mode.
enum class EdgeMode { None, Bottom, Corner, Right };

inline constexpr float kEdgeZone = 120;      // width of the grab zone along bottom and right
inline constexpr float kMinWidth = 11250;    // an edge drag never makes the form narrower
inline constexpr float kMinHeight = 7500;    // ... or lower
inline constexpr float kNoResizeHeight = 7485;  // forms this high or lower ignore edge drags

// The mode for point (x, y) of a surface whose inner size is width × height.
EdgeMode EdgeAt(float x, float y, float width, float height);

struct Size {
  float width;
  float height;
};

// The size after dragging edge `mode` to point (x, y) from `current`.
Size DragEdge(EdgeMode mode, float x, float y, Size current);

// Whether a form of this height takes edge drags at all.
bool TakesEdgeDrags(float formHeight);

// A twips value as a whole number: to the nearest, halves to even.
long WholeTwips(float twips);

}  // namespace webdesk
